// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/idle_inhibition.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "platform/display.h"

namespace lumagrove {
namespace {

// Asks the compositor not to let the session go idle because of the window's surface, for as long
// as the object lives. The constructor takes Qt's own display and surface, has bindManager look
// for the idle-inhibit manager on a private event queue, and requests an inhibitor from it. It
// stops early where something is not available, and the destructor takes down what was made, in
// reverse order.
void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) != 0) return;
  *static_cast<zwp_idle_inhibit_manager_v1**>(data) = static_cast<zwp_idle_inhibit_manager_v1*>(
      wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, withdrawn};

// The compositor's idle-inhibit manager, bound on `queue`; null when it has none.
zwp_idle_inhibit_manager_v1* bindManager(wl_display* display, wl_event_queue* queue) {
  // A new proxy inherits the queue of the object it is made from, so the registry is requested
  // through a wrapper set to `queue`. Qt's own display object keeps its queue.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_registry* registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  zwp_idle_inhibit_manager_v1* manager = nullptr;
  wl_registry_add_listener(registry, &kRegistryListener, &manager);
  // The roundtrip delivers the list of globals, so `announced` has had its chance to fill
  // `manager` before it is returned.
  wl_display_roundtrip_queue(display, queue);
  wl_registry_destroy(registry);
  return manager;
}

}  // namespace

IdleInhibition::IdleInhibition(QWindow& window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native || !ShowsOnWayland()) return;
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
  if (!display || !surface) return;
  display_ = display;
  queue_ = wl_display_create_queue(display);
  manager_ = bindManager(display, queue_);
  if (!manager_) return;
  inhibitor_ = zwp_idle_inhibit_manager_v1_create_inhibitor(manager_, surface);
  // Requests are only buffered until a flush; this sends the inhibitor's creation without waiting
  // for Qt to do so.
  wl_display_flush(display);
}

IdleInhibition::~IdleInhibition() {
  if (inhibitor_) zwp_idle_inhibitor_v1_destroy(inhibitor_);
  if (manager_) zwp_idle_inhibit_manager_v1_destroy(manager_);
  if (display_) wl_display_flush(display_);
  // The queue goes last, since the proxies attached to it must be destroyed first.
  if (queue_) wl_event_queue_destroy(queue_);
}

}  // namespace lumagrove
