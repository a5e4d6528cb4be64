#include "platform/display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace lumagrove {

bool displayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::string_view requested = platform ? platform : "";
  if (requested.starts_with("offscreen") || requested.starts_with("minimal")) return false;
  if (requested.starts_with("wayland")) return std::getenv("WAYLAND_DISPLAY") != nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace lumagrove
