// SPDX-License-Identifier: GPL-3.0-or-later
// Another program on the desktop: maps a small window of its own and tries
// to grab the keyboard, as a program that wants the user's typing would.
// Prints "grabbed" or "refused" (and the X server's reason); with a number
// of seconds, holds a grab it got for that long before it ends.
// usage: grab_keyboard [HOLD_SECONDS]
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }
  const int status = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  const char* names[] = {"GrabSuccess", "AlreadyGrabbed", "GrabInvalidTime", "GrabNotViewable", "GrabFrozen"};
  std::printf("%s %s\n", status == GrabSuccess ? "grabbed" : "refused", status >= 0 && status <= 4 ? names[status] : "?");
  std::fflush(stdout);
  if (status == GrabSuccess && argc > 1) sleep(static_cast<unsigned>(std::atoi(argv[1])));
  XCloseDisplay(display);
  return status == GrabSuccess ? 0 : 1;
}
