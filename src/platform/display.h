// Whether windows can be shown at all, and through which of Qt's platforms:
// the engine must never abort for want of a display, and never show a
// picture its user cannot end.
#pragma once

#include <string_view>

namespace lumagrove {

// What the process was started with.
struct DisplayEnvironment {
  std::string_view requestedPlatform;  // QT_QPA_PLATFORM, or empty
  bool x11Answers = false;             // an X server answers on DISPLAY (XWayland's too)
};

enum class QtPlatform {
  Xcb,          // an X server, XWayland included
  Headless,     // Qt's offscreen or minimal platform, as asked for
  Unavailable,  // nothing a person could see
};

// Qt's offscreen and minimal platforms when asked for; otherwise X11
// whenever an X server answers, also in a Wayland session and when Qt was
// told to use Wayland: under Qt's Wayland platform a pointer movement does
// not reach the show, so it would go on until a key ends it, while through
// XWayland every exit condition holds. Otherwise none.
QtPlatform ChooseQtPlatform(const DisplayEnvironment& environment);

// This process's environment; opens and closes a connection to $DISPLAY.
DisplayEnvironment CurrentDisplayEnvironment();

// Whether the X server on DISPLAY is a Wayland compositor's XWayland; opens
// and closes a connection to it.
bool XServerIsXWayland();

// The platform chosen for this process, made Qt's choice too (it sets
// QT_QPA_PLATFORM for Qt and the programs started from here). Call before
// the QApplication is made.
QtPlatform SelectQtPlatform();

}  // namespace lumagrove
