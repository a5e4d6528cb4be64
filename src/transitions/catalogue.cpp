// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/catalogue.h"

#include <array>
#include <stdexcept>

#include "base/random.h"
#include "transitions/families.h"

namespace lumagrove {
namespace {

// Row i is effect i + 1, in the order of the effect list.
constexpr std::array<CatalogueRow, kEffectCount> kCatalogue = {{
    {1, "Slide From Up Left", &kSlides, 1},
    {2, "Slide From Up Right", &kSlides, 2},
    {3, "Slide From Bottom Right", &kSlides, 3},
    {4, "Slide From Bottom Left", &kSlides, 4},
    {5, "Slide From Left", &kSlides, 5},
    {6, "Slide From Right", &kSlides, 6},
    {7, "Slide From Bottom", &kSlides, 7},
    {8, "Slide From Up", &kSlides, 8},
    {9, "Door Close", &kSlides, 9},
    {10, "Door Open", &kSlides, 10},
    {11, "Close From Corners", &kSlides, 11},
    {12, "Iris Close", &kSlides, 12},
    {13, "Sliding Jaws Vertical", &kSlides, 13},
    {14, "Falling Columns", &kSlides, 14},
    {15, "Sliding Jaws Horizontal", &kSlides, 15},
    {16, "Sliding Columns", &kSlides, 16},
    {17, "Vertical Two Part Slide", &kSlides, 17},
    {18, "Horizontal Two Part Slide", &kSlides, 18},
    {19, "Sliding Columns From Sides", &kSlides, 19},
    {20, "Sliding Columns From Up & Bottom", &kSlides, 20},
    {21, "Blinds Slide Right", &kSlides, 21},
    {22, "Blinds Slide Left", &kSlides, 22},
    {23, "Unfold From Left", &kUnfolds, 1},
    {24, "Unfold From Right", &kUnfolds, 2},
    {25, "Unfold From Up", &kUnfolds, 3},
    {26, "Unfold From Bottom", &kUnfolds, 4},
    {27, "Unfold From Up Left", &kUnfolds, 5},
    {28, "Unfold From Up Right", &kUnfolds, 6},
    {29, "Unfold From Bottom Right", &kUnfolds, 7},
    {30, "Unfold From Bottom Left", &kUnfolds, 8},
    {31, "Unfold From Both Sides", &kUnfolds, 9},
    {32, "Unfold From Middle To Sides", &kUnfolds, 10},
    {33, "Unfold From All Corners", &kUnfolds, 11},
    {34, "Unfolding Iris", &kUnfolds, 12},
    {35, "Unfolding Vertical Jaws", &kUnfolds, 13},
    {36, "Unfolding Falling Columns", &kUnfolds, 14},
    {37, "Unfolding Horizontal Jaws", &kUnfolds, 15},
    {38, "Unfolding Horizontal Columns", &kUnfolds, 16},
    {39, "Vertical Two Part Unfold", &kUnfolds, 17},
    {40, "Horizontal Two Part Unfold", &kUnfolds, 18},
    {41, "Unfolding Columns Horizontally", &kUnfolds, 19},
    {42, "Unfolding Columns Vertically", &kUnfolds, 20},
    {43, "Vertical Lines From Sides", &kUnfolds, 21},
    {44, "Horizontal Lines From Up & Bottom", &kUnfolds, 22},
    {45, "Vertical Lines From Left & Back", &kUnfolds, 23},
    {46, "Horizontal Lines From Up & Back", &kUnfolds, 24},
    {47, "Horizontal Lines From Left", &kUnfolds, 25},
    {48, "Horizontal Lines From Right", &kUnfolds, 26},
    {49, "Horizontal Lines From Left & Back", &kUnfolds, 27},
    {50, "Horizontal Lines From Right & Back", &kUnfolds, 28},
    {51, "Horizontal Lines From Both Sides", &kUnfolds, 29},
    {52, "Vertical Lines From Up", &kUnfolds, 30},
    {53, "Vertical Lines From Bottom", &kUnfolds, 31},
    {54, "Vertical Lines From Up & Back", &kUnfolds, 32},
    {55, "Vertical Lines From Bottom & Back", &kUnfolds, 33},
    {56, "Vertical Lines From Up & Bottom", &kUnfolds, 34},
    {57, "Cross Lines From Bottom Left", &kUnfolds, 35},
    {58, "Cross Lines From Up Left", &kUnfolds, 36},
    {59, "Cross Lines From Bottom Right", &kUnfolds, 37},
    {60, "Cross Lines From Up Right", &kUnfolds, 38},
    {61, "Sweep From Left", &kUnfolds, 39},
    {62, "Sweep From Up", &kUnfolds, 40},
    {63, "Download From Left", &kUnfolds, 41},
    {64, "Download From Up", &kUnfolds, 42},
    {65, "Line Drop From Right", &kLineDrops, 1},
    {66, "Line Drop From Left", &kLineDrops, 2},
    {67, "Line Drop From Bottom", &kLineDrops, 3},
    {68, "Line Drop From Up", &kLineDrops, 4},
    {69, "Box Out", &kBoxes, 1},
    {70, "Box In", &kBoxes, 2},
    {71, "Ellipse Out", &kEllipses, 1},
    {72, "Ellipse In", &kEllipses, 2},
    {73, "Ellipse From Left", &kEllipses, 3},
    {74, "Ellipse From Right", &kEllipses, 4},
    {75, "Ellipse From Up", &kEllipses, 5},
    {76, "Ellipse From Bottom", &kEllipses, 6},
    {77, "Diagonal Unfold From Up Left", &kPolygons, 1},
    {78, "Diagonal Unfold From Up Right", &kPolygons, 2},
    {79, "Diagonal Unfold From Bottom Right", &kPolygons, 3},
    {80, "Diagonal Unfold From Bottom Left", &kPolygons, 4},
    {81, "Propeller Clockwise", &kPolygons, 5},
    {82, "Propeller Counter-Clockwise", &kPolygons, 6},
    {83, "Clock", &kPolygons, 7},
    {84, "Clock Counter-Clockwise", &kPolygons, 8},
    {85, "Chaos Star", &kPolygons, 9},
    {86, "Window Washer", &kPolygons, 10},
    {87, "Triangles", &kPolygons, 11},
    {88, "Quarter Clock To Bottom Right", &kPolygons, 12},
    {89, "Quarter Clock To Up Left", &kPolygons, 13},
    {90, "Quarter Clock To Up Left", &kPolygons, 14},
    {91, "Quarter Clock To Bottom Left", &kPolygons, 15},
    {92, "Diamond In", &kPolygons, 16},
    {93, "Diamond Out", &kPolygons, 17},
    {94, "Diagonal Unfold From Corners 1", &kPolygons, 18},
    {95, "Diagonal Unfold From Corners 2", &kPolygons, 19},
    {96, "Random Horizontal Lines", &kRandomShapes, 1},
    {97, "Random Vertical Lines", &kRandomShapes, 2},
    {98, "Random Rectangles", &kRandomShapes, 3},
    {99, "Random Ellipses", &kRandomShapes, 4},
    {100, "Random Large Ellipses", &kRandomShapes, 5},
    {101, "Sweep From Inside Out", &kSpiralSweeps, 1},
    {102, "Sweep From Outside In", &kSpiralSweeps, 2},
    {103, "Zoom In", &kZooms, 1},
    {104, "Zoom From Up Left", &kZooms, 2},
    {105, "Zoom From Up Right", &kZooms, 3},
    {106, "Zoom From Bottom Left", &kZooms, 4},
    {107, "Zoom From Bottom Right", &kZooms, 5},
    {108, "Zoom From Left", &kZooms, 6},
    {109, "Zoom From Up", &kZooms, 7},
    {110, "Zoom From Right", &kZooms, 8},
    {111, "Zoom From Bottom", &kZooms, 9},
    {112, "Zoom Door Close Horizontal", &kZooms, 10},
    {113, "Zoom Door Close Vertical", &kZooms, 11},
    {114, "Quattro Zoom In", &kZooms, 12},
    {115, "Crossfade", &kFades, 1},
    {116, "Fade To Black", &kFades, 2},
    {117, "Fade Unfold From Left", &kFadeUnfolds, 1},
    {118, "Fade Unfold From Right", &kFadeUnfolds, 2},
    {119, "Fade Unfold From Up", &kFadeUnfolds, 3},
    {120, "Fade Unfold From Bottom", &kFadeUnfolds, 4},
}};

}  // namespace

std::span<const CatalogueRow> Catalogue() { return kCatalogue; }

const CatalogueRow& CatalogueRowOf(int effect) {
  if (!IsEffectNumber(effect)) throw std::out_of_range("no effect " + std::to_string(effect));
  return kCatalogue[effect - 1];
}

std::string_view EffectName(int effect) { return IsEffectNumber(effect) ? kCatalogue[effect - 1].name : std::string_view(); }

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
