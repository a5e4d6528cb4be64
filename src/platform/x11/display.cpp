#include "platform/display.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace lumagrove {
namespace {

bool x11Answers() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

QtPlatform ChooseQtPlatform(const DisplayEnvironment& environment) {
  const std::string_view requested = environment.requestedPlatform;
  if (requested.starts_with("offscreen") || requested.starts_with("minimal")) return QtPlatform::Headless;
  return environment.x11Answers ? QtPlatform::Xcb : QtPlatform::Unavailable;
}

DisplayEnvironment CurrentDisplayEnvironment() {
  const char* requested = std::getenv("QT_QPA_PLATFORM");
  DisplayEnvironment environment;
  environment.requestedPlatform = requested ? requested : "";
  if (ChooseQtPlatform(environment) != QtPlatform::Headless) environment.x11Answers = x11Answers();
  return environment;
}

QtPlatform SelectQtPlatform() {
  const QtPlatform chosen = ChooseQtPlatform(CurrentDisplayEnvironment());
  if (chosen == QtPlatform::Xcb) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  return chosen;
}

}  // namespace lumagrove
