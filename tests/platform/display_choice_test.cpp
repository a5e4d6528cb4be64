// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/display.h"

namespace lumagrove {
namespace {

// `environment` is an aggregate, so a case that gives only the first two values leaves the two
// about Wayland at the struct's defaults. `name` is shown when the case fails.
struct PlatformCase {
  const char* name;
  DisplayEnvironment environment;
  QtPlatform chosen;
};

// {requested platform, X server answers, Wayland compositor answers, mode runs on Wayland}
const PlatformCase kPlatformCases[] = {
    {"X11 session", {"", true}, QtPlatform::Xcb},
    {"X11 asked for by name", {"xcb", true}, QtPlatform::Xcb},
    {"no X server", {"", false}, QtPlatform::Unavailable},
    {"no X server, xcb asked for", {"xcb", false}, QtPlatform::Unavailable},
    {"Wayland session, the show", {"", true, true, true}, QtPlatform::Wayland},
    {"Wayland session without XWayland, the show", {"", false, true, true}, QtPlatform::Wayland},
    {"Wayland asked for, the show", {"wayland", true, true, true}, QtPlatform::Wayland},
    {"Wayland's EGL asked for, the show", {"wayland-egl", false, true, true}, QtPlatform::Wayland},
    {"Wayland session, a preview goes through XWayland", {"", true, true, false}, QtPlatform::Xcb},
    {"Wayland asked for, a preview goes through XWayland", {"wayland", true, true, false}, QtPlatform::Xcb},
    {"Wayland session without XWayland, a preview", {"wayland", false, true, false}, QtPlatform::Unavailable},
    {"Wayland session, X11 asked for by name", {"xcb", true, true, true}, QtPlatform::Xcb},
    {"Wayland asked for, no compositor answers, XWayland there", {"wayland", true, false, true}, QtPlatform::Xcb},
    {"Wayland asked for, nothing answers", {"wayland", false, false, true}, QtPlatform::Unavailable},
    {"offscreen asked for", {"offscreen", true, true, true}, QtPlatform::Headless},
    {"minimal asked for without any display", {"minimal", false}, QtPlatform::Headless},
};

// A headless platform asked for by name wins over any display. Wayland is chosen when its
// compositor answers, the mode runs there and xcb was not asked for; otherwise an X server that
// answers is used, and with none the result is Unavailable. Asking for Wayland is thus a wish, not
// a demand: {"wayland", true, false, true} has no compositor and ends at Xcb.
TEST(DisplayChoiceTest, WaylandWhereTheModeRunsThereXWaylandOtherwise) {
  for (const PlatformCase& c : kPlatformCases) {
    SCOPED_TRACE(c.name);
    // The answers are passed in as plain values, so the cases need no running display.
    EXPECT_EQ(ChooseQtPlatform(c.environment), c.chosen);
  }
}

}  // namespace
}  // namespace lumagrove
