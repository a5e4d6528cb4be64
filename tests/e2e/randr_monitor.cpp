// SPDX-License-Identifier: GPL-3.0-or-later
// Plugs and unplugs monitors of a running X server, as RandR reports them:
// a monitor is a named rectangle of the screen, optionally bound to one of
// the server's outputs (then it takes that output's place). Xvfb has one
// output and cannot add more; its monitors stand in for plugging cables.
//
// usage: randr_monitor add NAME WxH+X+Y [OUTPUT]
//        randr_monitor remove NAME
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int failed = 0;

int noteError(Display*, XErrorEvent* error) {
  failed = error->error_code;
  return 0;
}

RROutput outputNamed(Display* display, Window root, const char* name) {
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  RROutput found = None;
  for (int i = 0; resources && i < resources->noutput && found == None; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (info && std::strcmp(info->name, name) == 0) found = resources->outputs[i];
    XRRFreeOutputInfo(info);
  }
  XRRFreeScreenResources(resources);
  return found;
}

int usage() {
  std::fprintf(stderr, "usage: randr_monitor add NAME WxH+X+Y [OUTPUT] | randr_monitor remove NAME\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool add = argc >= 4 && argc <= 5 && std::string(argv[1]) == "add";
  const bool remove = argc == 3 && std::string(argv[1]) == "remove";
  if (!add && !remove) return usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "randr_monitor: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(noteError);
  const Window root = DefaultRootWindow(display);
  const Atom name = XInternAtom(display, argv[2], False);
  if (add) {
    int width = 0, height = 0, x = 0, y = 0;
    if (std::sscanf(argv[3], "%dx%d+%d+%d", &width, &height, &x, &y) != 4) return usage();
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, argc == 5 ? 1 : 0);
    monitor->name = name;
    monitor->x = x;
    monitor->y = y;
    monitor->width = width;
    monitor->height = height;
    monitor->mwidth = width * 254 / 960;  // 96 dots an inch
    monitor->mheight = height * 254 / 960;
    if (argc == 5 && (monitor->outputs[0] = outputNamed(display, root, argv[4])) == None) {
      std::fprintf(stderr, "randr_monitor: no output %s\n", argv[4]);
      return 1;
    }
    XRRSetMonitor(display, root, monitor);
    XRRFreeMonitors(monitor);
  } else {
    XRRDeleteMonitor(display, root, name);
  }
  XSync(display, False);
  XCloseDisplay(display);
  if (failed) std::fprintf(stderr, "randr_monitor: the server refused (X error %d)\n", failed);
  return failed ? 1 : 0;
}
