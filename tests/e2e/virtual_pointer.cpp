// A pointer for a wlroots compositor (sway) through its virtual-pointer
// protocol: the headless backend has no pointer device of its own. Each line
// "DX DY" on standard input moves it by that many pixels; it stays plugged
// in until the input ends, since a pointer plugged in and out again resets
// what the compositor and XWayland know of it. The compositor is the one of
// WAYLAND_DISPLAY.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

extern const wl_interface zwlr_virtual_pointer_v1_interface;

namespace {

// The protocol's two interfaces, written out as wayland-scanner would from
// wlr-virtual-pointer-unstable-v1.xml (version 1; requests only).
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &zwlr_virtual_pointer_v1_interface};

const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},           {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},           {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},               {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},         {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
enum PointerRequest { kMotion = 0, kFrame = 4, kDestroy = 8 };

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
    globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemove};

}  // namespace

const wl_interface zwlr_virtual_pointer_v1_interface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_pointer: no Wayland compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  auto* pointer = wl_proxy_marshal_constructor(globals.manager, 0, &zwlr_virtual_pointer_v1_interface,
                                               globals.seat, nullptr);
  wl_display_roundtrip(display);
  double dx = 0, dy = 0;
  for (uint32_t time = 1; std::scanf("%lf %lf", &dx, &dy) == 2; ++time) {
    wl_proxy_marshal(pointer, kMotion, time, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    wl_proxy_marshal(pointer, kFrame);
    if (wl_display_roundtrip(display) < 0) break;
  }
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  const int failed = wl_display_roundtrip(display) < 0;
  wl_display_disconnect(display);
  return failed;
}
