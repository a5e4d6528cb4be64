#include "platform/display.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

namespace lumagrove {
namespace {

std::string_view requestedPlatform() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform ? platform : "";
}

bool headlessPlatform() {
  auto requested = requestedPlatform();
  return requested.starts_with("offscreen") || requested.starts_with("minimal");
}

}  // namespace

bool displayAvailable() {
  if (headlessPlatform()) return false;
  if (requestedPlatform().starts_with("wayland")) return std::getenv("WAYLAND_DISPLAY") != nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

bool qtPlatformAvailable() { return headlessPlatform() || displayAvailable(); }

}  // namespace lumagrove
