// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/catalogue.h"

#include <array>
#include <stdexcept>

#include "base/random.h"
#include "package/effect_names.h"
#include "transitions/families.h"

namespace lumagrove {
namespace {

// Which family draws each effect, and its kind within the family; row i is
// effect i + 1. The names are the effect list's (package/effect_names.h).
struct Dispatch {
  // Equals the row's index plus 1. The number is stored only so that numberedInOrder can check the
  // order; lookups go by index.
  int effect;
  const EffectFamily* family;
  int kind;
};

// The kind starts again at 1 in each family, so effect 70 is kind 2 of kBoxes and effect 71 kind 1
// of kEllipses. Rows can't be moved or left out, because CatalogueRowOf finds a row by its
// position.
constexpr std::array<Dispatch, kEffectCount> kDispatch = {{
    {1, &kSlides, 1},
    {2, &kSlides, 2},
    {3, &kSlides, 3},
    {4, &kSlides, 4},
    {5, &kSlides, 5},
    {6, &kSlides, 6},
    {7, &kSlides, 7},
    {8, &kSlides, 8},
    {9, &kSlides, 9},
    {10, &kSlides, 10},
    {11, &kSlides, 11},
    {12, &kSlides, 12},
    {13, &kSlides, 13},
    {14, &kSlides, 14},
    {15, &kSlides, 15},
    {16, &kSlides, 16},
    {17, &kSlides, 17},
    {18, &kSlides, 18},
    {19, &kSlides, 19},
    {20, &kSlides, 20},
    {21, &kSlides, 21},
    {22, &kSlides, 22},
    {23, &kUnfolds, 1},
    {24, &kUnfolds, 2},
    {25, &kUnfolds, 3},
    {26, &kUnfolds, 4},
    {27, &kUnfolds, 5},
    {28, &kUnfolds, 6},
    {29, &kUnfolds, 7},
    {30, &kUnfolds, 8},
    {31, &kUnfolds, 9},
    {32, &kUnfolds, 10},
    {33, &kUnfolds, 11},
    {34, &kUnfolds, 12},
    {35, &kUnfolds, 13},
    {36, &kUnfolds, 14},
    {37, &kUnfolds, 15},
    {38, &kUnfolds, 16},
    {39, &kUnfolds, 17},
    {40, &kUnfolds, 18},
    {41, &kUnfolds, 19},
    {42, &kUnfolds, 20},
    {43, &kUnfolds, 21},
    {44, &kUnfolds, 22},
    {45, &kUnfolds, 23},
    {46, &kUnfolds, 24},
    {47, &kUnfolds, 25},
    {48, &kUnfolds, 26},
    {49, &kUnfolds, 27},
    {50, &kUnfolds, 28},
    {51, &kUnfolds, 29},
    {52, &kUnfolds, 30},
    {53, &kUnfolds, 31},
    {54, &kUnfolds, 32},
    {55, &kUnfolds, 33},
    {56, &kUnfolds, 34},
    {57, &kUnfolds, 35},
    {58, &kUnfolds, 36},
    {59, &kUnfolds, 37},
    {60, &kUnfolds, 38},
    {61, &kUnfolds, 39},
    {62, &kUnfolds, 40},
    {63, &kUnfolds, 41},
    {64, &kUnfolds, 42},
    {65, &kLineDrops, 1},
    {66, &kLineDrops, 2},
    {67, &kLineDrops, 3},
    {68, &kLineDrops, 4},
    {69, &kBoxes, 1},
    {70, &kBoxes, 2},
    {71, &kEllipses, 1},
    {72, &kEllipses, 2},
    {73, &kEllipses, 3},
    {74, &kEllipses, 4},
    {75, &kEllipses, 5},
    {76, &kEllipses, 6},
    {77, &kPolygons, 1},
    {78, &kPolygons, 2},
    {79, &kPolygons, 3},
    {80, &kPolygons, 4},
    {81, &kPolygons, 5},
    {82, &kPolygons, 6},
    {83, &kPolygons, 7},
    {84, &kPolygons, 8},
    {85, &kPolygons, 9},
    {86, &kPolygons, 10},
    {87, &kPolygons, 11},
    {88, &kPolygons, 12},
    {89, &kPolygons, 13},
    {90, &kPolygons, 14},
    {91, &kPolygons, 15},
    {92, &kPolygons, 16},
    {93, &kPolygons, 17},
    {94, &kPolygons, 18},
    {95, &kPolygons, 19},
    {96, &kRandomShapes, 1},
    {97, &kRandomShapes, 2},
    {98, &kRandomShapes, 3},
    {99, &kRandomShapes, 4},
    {100, &kRandomShapes, 5},
    {101, &kSpiralSweeps, 1},
    {102, &kSpiralSweeps, 2},
    {103, &kZooms, 1},
    {104, &kZooms, 2},
    {105, &kZooms, 3},
    {106, &kZooms, 4},
    {107, &kZooms, 5},
    {108, &kZooms, 6},
    {109, &kZooms, 7},
    {110, &kZooms, 8},
    {111, &kZooms, 9},
    {112, &kZooms, 10},
    {113, &kZooms, 11},
    {114, &kZooms, 12},
    {115, &kFades, 1},
    {116, &kFades, 2},
    {117, &kFadeUnfolds, 1},
    {118, &kFadeUnfolds, 2},
    {119, &kFadeUnfolds, 3},
    {120, &kFadeUnfolds, 4},
}};

// Evaluated at compile time by the assertion below. A row left out would shift those after it or
// leave a zero-filled row at the end, whose effect 0 matches no index, so either way the build
// stops.
constexpr bool numberedInOrder() {
  for (int i = 0; i < kEffectCount; ++i) {
    if (kDispatch[i].effect != i + 1) return false;
  }
  return true;
}
static_assert(numberedInOrder(), "row i of the dispatch is effect i + 1");

// The dispatch rows with the names of the same effects (both tables run 1..120 in order).
std::array<CatalogueRow, kEffectCount> named() {
  std::array<CatalogueRow, kEffectCount> rows;
  for (int i = 0; i < kEffectCount; ++i) {
    // The name is joined by position, not by number. Only the dispatch side of that match is
    // checked in this function's neighbourhood, so a change of order in EffectNames() would give
    // effects the wrong names without an error here.
    rows[i] = {kDispatch[i].effect, EffectNames()[i].name, kDispatch[i].family, kDispatch[i].kind};
  }
  return rows;
}

}  // namespace

std::span<const CatalogueRow> Catalogue() {
  // Built once, on the first call, and kept until the program ends, so the returned span and
  // references into it stay valid. The language makes this first initialisation safe when several
  // threads call at once.
  static const std::array<CatalogueRow, kEffectCount> rows = named();
  return rows;
}

const CatalogueRow& CatalogueRowOf(int effect) {
  // Must come before the index below: effect 0 would give -1, which turns into a huge unsigned
  // index. Effect 120 reads row 119.
  if (!IsEffectNumber(effect)) throw std::out_of_range("no effect " + std::to_string(effect));
  return Catalogue()[effect - 1];
}

std::string_view EffectName(int effect) { return EffectNameOf(effect); }

// A character that occurs twice in the selection is twice as likely to be drawn. The code is not
// checked against the effect range here; CatalogueRowOf throws if it gets one outside it.
int RandomEffect(const std::string& selection) {
  // Returns before Random is called, so an empty selection uses up no random number.
  if (selection.empty()) return 0;
  // Without the cast, codes above 127 would come out negative where char is signed.
  return static_cast<unsigned char>(selection[Random(static_cast<int>(selection.size()))]);
}

// The tables apply only to a speed of 1..10 at exactly these widths. Width 800 at speed 7 gives 40
// from the table, where the formula would give 112.
int StepCount(int width, int speed) {
  static constexpr std::array<int, 10> k800 = {800, 600, 400, 200, 100, 60, 40, 20, 8, 4};
  static constexpr std::array<int, 10> k1024 = {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4};
  int n;
  if (speed >= 1 && speed <= 10 && width == 800) {
    n = k800[speed - 1];
  } else if (speed >= 1 && speed <= 10 && width == 1024) {
    n = k1024[speed - 1];
  } else {
    // Integer division does the rounding: width 1920 at speed 7 gives 274, then 68 * 4 = 272.
    // Speed 0 takes the width itself instead of dividing by zero.
    n = (speed != 0 ? width / speed : width) / 4 * 4;
  }
  // Catches small windows, such as width 30 at speed 10, where 3 / 4 * 4 is 0, and also the
  // negative result of a negative speed.
  return n < kMinimumSteps ? kMinimumSteps : n;
}

}  // namespace lumagrove
