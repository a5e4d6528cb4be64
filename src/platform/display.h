// SPDX-License-Identifier: GPL-3.0-or-later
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
  bool waylandAnswers = false;         // a compositor answers on WAYLAND_DISPLAY, Qt's plugin is there
  bool modeRunsOnWayland = false;      // the mode asked for runs natively on Wayland
};

enum class QtPlatform {
  Xcb,          // an X server, XWayland included
  Wayland,      // a Wayland compositor, natively
  Headless,     // Qt's offscreen or minimal platform, as asked for
  Unavailable,  // nothing a person could see
};

// Qt's offscreen and minimal platforms when asked for; X11 when asked for by
// name; Wayland natively when a compositor answers and the mode runs there
// (the show, the presentation and the configuration panel: a preview lives
// in another program's window, which Wayland has not); otherwise X11
// whenever an X server answers (XWayland in a Wayland session too).
// Otherwise none.
QtPlatform ChooseQtPlatform(const DisplayEnvironment& environment);

// This process's environment; opens and closes connections to $DISPLAY and
// $WAYLAND_DISPLAY.
DisplayEnvironment CurrentDisplayEnvironment(bool modeRunsOnWayland);

// Whether a Wayland compositor answers on WAYLAND_DISPLAY (never the
// default socket when it is not set) and Qt's Wayland platform is installed.
bool WaylandAnswers();

// Whether the X server on DISPLAY is a Wayland compositor's XWayland; opens
// and closes a connection to it.
bool XServerIsXWayland();

// The platform chosen for this process, made Qt's choice too (it sets
// QT_QPA_PLATFORM for Qt and the programs started from here). Call before
// the QApplication is made.
QtPlatform SelectQtPlatform(bool modeRunsOnWayland);

// Whether this process's windows are a Wayland compositor's own (Qt's
// Wayland platform), after the QApplication is made.
bool ShowsOnWayland();

}  // namespace lumagrove
