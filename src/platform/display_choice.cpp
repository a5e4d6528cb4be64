// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include "platform/display.h"

namespace lumagrove {

// Picks the platform from the given facts by the first rule that fits, and asks the running
// application which one it got. Requests match by prefix: "xcb" rules Wayland out but still needs
// an answering X server.
QtPlatform ChooseQtPlatform(const DisplayEnvironment& environment) {
  const std::string_view requested = environment.requestedPlatform;
  if (requested.starts_with("offscreen") || requested.starts_with("minimal")) return QtPlatform::Headless;
  const bool x11Asked = requested.starts_with("xcb");
  if (!x11Asked && environment.waylandAnswers && environment.modeRunsOnWayland) return QtPlatform::Wayland;
  return environment.x11Answers ? QtPlatform::Xcb : QtPlatform::Unavailable;
}

bool ShowsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace lumagrove
