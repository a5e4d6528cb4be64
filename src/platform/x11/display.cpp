// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

namespace lumagrove {
namespace {

// Finds out which display servers answer and settles the Qt platform from that.
// CurrentDisplayEnvironment gathers the facts, ChooseQtPlatform decides on them, and
// SelectQtPlatform puts an X11 or Wayland choice into QT_QPA_PLATFORM. Qt reads that variable when
// its application object is made, so the selection must come before it. XServerIsXWayland answers
// a separate question over a connection of its own.
bool x11Answers() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment(bool modeRunsOnWayland) {
  const char* requested = std::getenv("QT_QPA_PLATFORM");
  DisplayEnvironment environment;
  environment.requestedPlatform = requested ? requested : "";
  environment.modeRunsOnWayland = modeRunsOnWayland;
  // This first choice is made before either server is asked. If it is already Headless, both
  // probes are skipped and their fields keep their defaults.
  if (ChooseQtPlatform(environment) != QtPlatform::Headless) {
    environment.x11Answers = x11Answers();
    environment.waylandAnswers = WaylandAnswers();
  }
  return environment;
}

// XWayland names its outputs XWAYLAND0, XWAYLAND1, ... (newer ones also
// have an extension of that name; Debian 12's has not).
bool XServerIsXWayland() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int opcode = 0, event = 0, error = 0;
  bool xwayland = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error);
  // The Current variant returns what the server already knows, without making it probe the outputs
  // again, which can be slow.
  if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display))) {
    for (int i = 0; i < resources->noutput && !xwayland; ++i) {
      if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
        xwayland = std::string_view(output->name, static_cast<std::size_t>(output->nameLen)).starts_with("XWAYLAND");
        XRRFreeOutputInfo(output);
      }
    }
    XRRFreeScreenResources(resources);
  }
  XCloseDisplay(display);
  return xwayland;
}

QtPlatform SelectQtPlatform(bool modeRunsOnWayland) {
  const QtPlatform chosen = ChooseQtPlatform(CurrentDisplayEnvironment(modeRunsOnWayland));
  // The last argument 1 replaces a value that is already set; a Headless choice leaves the
  // variable as it was.
  if (chosen == QtPlatform::Xcb) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (chosen == QtPlatform::Wayland) ::setenv("QT_QPA_PLATFORM", "wayland", 1);
  return chosen;
}

}  // namespace lumagrove
