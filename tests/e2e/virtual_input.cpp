// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer and a keyboard for a wlroots compositor (sway) through its
// virtual-pointer and virtual-keyboard protocols: the headless backend has
// no input devices of its own. Each line "DX DY" on standard input moves the
// pointer by that many pixels; "click" presses and releases its left button;
// "key CODE" presses and releases the key of that Linux key code (1 Esc,
// 28 Enter, 45 X) on a US keyboard. Both stay
// plugged in until the input ends, as a user's do: a device plugged in and
// out again resets what the compositor and its clients know of it (wtype
// makes a keyboard of its own for every key, and a Wayland client sees its
// window lose the keyboard each time). The compositor is the one of
// WAYLAND_DISPLAY.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern const wl_interface zwlr_virtual_pointer_v1_interface;
extern const wl_interface zwp_virtual_keyboard_v1_interface;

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
enum PointerRequest { kMotion = 0, kButton = 2, kFrame = 4, kDestroy = 8 };

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

// The same for virtual-keyboard-unstable-v1.xml (version 1).
const wl_interface* kKeyboardCreateTypes[] = {&wl_seat_interface, &zwp_virtual_keyboard_v1_interface};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
enum KeyboardRequest { kKeymap = 0, kKey = 1, kKeyboardDestroy = 3 };
const wl_message kKeyboardManagerRequests[] = {{"create_virtual_keyboard", "on", kKeyboardCreateTypes}};
const wl_interface kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, kKeyboardManagerRequests,
                                                0, nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* keyboardManager = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
    globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
  } else if (std::strcmp(interface, kKeyboardManagerInterface.name) == 0) {
    globals->keyboardManager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kKeyboardManagerInterface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemove};

// A US keyboard's keymap, in a file the compositor can map; -1 when none
// could be made.
int usKeymap(uint32_t& size) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  int fd = text ? memfd_create("keymap", MFD_CLOEXEC) : -1;
  if (fd >= 0) {
    size = static_cast<uint32_t>(std::strlen(text) + 1);
    if (write(fd, text, size) != static_cast<ssize_t>(size)) {
      close(fd);
      fd = -1;
    }
  }
  std::free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return fd;
}

}  // namespace

const wl_interface zwlr_virtual_pointer_v1_interface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_interface zwp_virtual_keyboard_v1_interface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0,
                                                        nullptr};

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_input: no Wayland compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.manager || !globals.keyboardManager) {
    std::fprintf(stderr, "virtual_input: the compositor has no virtual pointers or keyboards\n");
    return 1;
  }
  uint32_t keymapSize = 0;
  const int keymap = usKeymap(keymapSize);
  if (keymap < 0) {
    std::fprintf(stderr, "virtual_input: no US keymap\n");
    return 1;
  }
  auto* pointer = wl_proxy_marshal_constructor(globals.manager, 0, &zwlr_virtual_pointer_v1_interface,
                                               globals.seat, nullptr);
  auto* keyboard = wl_proxy_marshal_constructor(globals.keyboardManager, 0, &zwp_virtual_keyboard_v1_interface,
                                                globals.seat, nullptr);
  wl_proxy_marshal(keyboard, kKeymap, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap, keymapSize);
  close(keymap);
  wl_display_roundtrip(display);
  char line[128];
  for (uint32_t time = 1; std::fgets(line, sizeof line, stdin); time += 10) {
    double dx = 0, dy = 0;
    unsigned code = 0;
    if (std::sscanf(line, "key %u", &code) == 1) {
      wl_proxy_marshal(keyboard, kKey, time, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      wl_proxy_marshal(keyboard, kKey, time + 5, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (std::strncmp(line, "click", 5) == 0) {
      wl_proxy_marshal(pointer, kButton, time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
      wl_proxy_marshal(pointer, kFrame);
      wl_proxy_marshal(pointer, kButton, time + 5, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
      wl_proxy_marshal(pointer, kFrame);
    } else if (std::sscanf(line, "%lf %lf", &dx, &dy) == 2) {
      wl_proxy_marshal(pointer, kMotion, time, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
      wl_proxy_marshal(pointer, kFrame);
    } else {
      std::fprintf(stderr, "virtual_input: not understood: %s", line);
      continue;
    }
    if (wl_display_roundtrip(display) < 0) break;
  }
  wl_proxy_marshal(keyboard, kKeyboardDestroy);
  wl_proxy_destroy(keyboard);
  wl_proxy_marshal(pointer, kDestroy);
  wl_proxy_destroy(pointer);
  const int failed = wl_display_roundtrip(display) < 0;
  wl_display_disconnect(display);
  return failed;
}
