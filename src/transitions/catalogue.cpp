#include "transitions/catalogue.h"

#include <array>

#include "package/random.h"

namespace lumagrove {
namespace {

// Row i of the effect list is effect i + 1.
constexpr std::array<std::string_view, kEffectCount> kEffectNames = {
    "Slide From Up Left",
    "Slide From Up Right",
    "Slide From Bottom Right",
    "Slide From Bottom Left",
    "Slide From Left",
    "Slide From Right",
    "Slide From Bottom",
    "Slide From Up",
    "Door Close",
    "Door Open",
    "Close From Corners",
    "Iris Close",
    "Sliding Jaws Vertical",
    "Falling Columns",
    "Sliding Jaws Horizontal",
    "Sliding Columns",
    "Vertical Two Part Slide",
    "Horizontal Two Part Slide",
    "Sliding Columns From Sides",
    "Sliding Columns From Up & Bottom",
    "Blinds Slide Right",
    "Blinds Slide Left",
    "Unfold From Left",
    "Unfold From Right",
    "Unfold From Up",
    "Unfold From Bottom",
    "Unfold From Up Left",
    "Unfold From Up Right",
    "Unfold From Bottom Right",
    "Unfold From Bottom Left",
    "Unfold From Both Sides",
    "Unfold From Middle To Sides",
    "Unfold From All Corners",
    "Unfolding Iris",
    "Unfolding Vertical Jaws",
    "Unfolding Falling Columns",
    "Unfolding Horizontal Jaws",
    "Unfolding Horizontal Columns",
    "Vertical Two Part Unfold",
    "Horizontal Two Part Unfold",
    "Unfolding Columns Horizontally",
    "Unfolding Columns Vertically",
    "Vertical Lines From Sides",
    "Horizontal Lines From Up & Bottom",
    "Vertical Lines From Left & Back",
    "Horizontal Lines From Up & Back",
    "Horizontal Lines From Left",
    "Horizontal Lines From Right",
    "Horizontal Lines From Left & Back",
    "Horizontal Lines From Right & Back",
    "Horizontal Lines From Both Sides",
    "Vertical Lines From Up",
    "Vertical Lines From Bottom",
    "Vertical Lines From Up & Back",
    "Vertical Lines From Bottom & Back",
    "Vertical Lines From Up & Bottom",
    "Cross Lines From Bottom Left",
    "Cross Lines From Up Left",
    "Cross Lines From Bottom Right",
    "Cross Lines From Up Right",
    "Sweep From Left",
    "Sweep From Up",
    "Download From Left",
    "Download From Up",
    "Line Drop From Right",
    "Line Drop From Left",
    "Line Drop From Bottom",
    "Line Drop From Up",
    "Box Out",
    "Box In",
    "Ellipse Out",
    "Ellipse In",
    "Ellipse From Left",
    "Ellipse From Right",
    "Ellipse From Up",
    "Ellipse From Bottom",
    "Diagonal Unfold From Up Left",
    "Diagonal Unfold From Up Right",
    "Diagonal Unfold From Bottom Right",
    "Diagonal Unfold From Bottom Left",
    "Propeller Clockwise",
    "Propeller Counter-Clockwise",
    "Clock",
    "Clock Counter-Clockwise",
    "Chaos Star",
    "Window Washer",
    "Triangles",
    "Quarter Clock To Bottom Right",
    "Quarter Clock To Up Left",
    "Quarter Clock To Up Left",
    "Quarter Clock To Bottom Left",
    "Diamond In",
    "Diamond Out",
    "Diagonal Unfold From Corners 1",
    "Diagonal Unfold From Corners 2",
    "Random Horizontal Lines",
    "Random Vertical Lines",
    "Random Rectangles",
    "Random Ellipses",
    "Random Large Ellipses",
    "Sweep From Inside Out",
    "Sweep From Outside In",
    "Zoom In",
    "Zoom From Up Left",
    "Zoom From Up Right",
    "Zoom From Bottom Left",
    "Zoom From Bottom Right",
    "Zoom From Left",
    "Zoom From Up",
    "Zoom From Right",
    "Zoom From Bottom",
    "Zoom Door Close Horizontal",
    "Zoom Door Close Vertical",
    "Quattro Zoom In",
    "Crossfade",
    "Fade To Black",
    "Fade Unfold From Left",
    "Fade Unfold From Right",
    "Fade Unfold From Up",
    "Fade Unfold From Bottom",
};

}  // namespace

std::string_view EffectName(int effect) {
  return effect >= 1 && effect <= kEffectCount ? kEffectNames[effect - 1] : std::string_view();
}

int RandomEffect(const std::string& selection) {
  if (selection.empty()) return 0;
  return static_cast<unsigned char>(selection[Random(static_cast<int>(selection.size()))]);
}

int StepCount(int width, int speed) {
  static constexpr std::array<int, 10> k800 = {800, 600, 400, 200, 100, 60, 40, 20, 8, 4};
  static constexpr std::array<int, 10> k1024 = {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4};
  int n;
  if (speed >= 1 && speed <= 10 && width == 800) {
    n = k800[speed - 1];
  } else if (speed >= 1 && speed <= 10 && width == 1024) {
    n = k1024[speed - 1];
  } else {
    n = (speed != 0 ? width / speed : width) / 4 * 4;
  }
  return n < kMinimumSteps ? kMinimumSteps : n;
}

}  // namespace lumagrove
