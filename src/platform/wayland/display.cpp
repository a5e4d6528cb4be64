// SPDX-License-Identifier: GPL-3.0-or-later
#include <wayland-client.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>

#include "platform/display.h"

namespace lumagrove {

// Tells whether a Wayland session can be used: the environment names a socket, Qt's Wayland plugin
// is installed, and a trial connection succeeds. That connection is closed at once, so only the
// answer is kept.
bool WaylandAnswers() {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (!socket || !*socket) return false;  // wl_display_connect would try wayland-0
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
  if (!QFileInfo::exists(plugin)) return false;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  wl_display_disconnect(display);
  return true;
}

}  // namespace lumagrove
