#include <gtest/gtest.h>

#include "platform/display.h"

namespace lumagrove {
namespace {

struct PlatformCase {
  const char* name;
  DisplayEnvironment environment;
  QtPlatform chosen;
};

const PlatformCase kPlatformCases[] = {
    {"X11 session", {"", true}, QtPlatform::Xcb},
    {"X11 asked for by name", {"xcb", true}, QtPlatform::Xcb},
    {"no X server", {"", false}, QtPlatform::Unavailable},
    {"no X server, xcb asked for", {"xcb", false}, QtPlatform::Unavailable},
    {"Qt told to use Wayland, XWayland there", {"wayland", true}, QtPlatform::Xcb},
    {"Qt told to use Wayland's EGL, XWayland there", {"wayland-egl", true}, QtPlatform::Xcb},
    {"Qt told to use Wayland, no XWayland", {"wayland", false}, QtPlatform::Unavailable},
    {"offscreen asked for", {"offscreen", true}, QtPlatform::Headless},
    {"minimal asked for without any display", {"minimal", false}, QtPlatform::Headless},
};

TEST(DisplayChoiceTest, TheShowNeverRunsOnQtsWaylandPlatform) {
  for (const PlatformCase& c : kPlatformCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseQtPlatform(c.environment), c.chosen);
  }
}

}  // namespace
}  // namespace lumagrove
