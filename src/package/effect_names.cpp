// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/effect_names.h"

#include <array>
#include <cctype>

namespace lumagrove {
namespace {

// Looks up transition effects by number and by name in two constant tables. The enumerators are
// indexes into kFamilies, and each row of kNames carries one of them, so a number leads to a row
// and from there to a family. In the other direction EffectsNamed brings a typed word and the
// stored names to one form with ComparableName and collects the numbers that match. kFamilyCount
// stays last because it sizes the family table.
enum Family { kSlides, kUnfolds, kLines, kDrops, kShapes, kPolygons, kZooms, kFades, kFamilyCount };

// The rows follow the order of Family, which indexes them. Names are lower case and free of
// separators, because namesFamily compares them directly with a word that ComparableName has
// already reduced.
constexpr std::array<EffectFamilyName, kFamilyCount> kFamilies = {{
    {"slides", "slides and doors"},
    {"unfolds", "unfolds from the sides, the corners and the middle"},
    {"lines", "lines, sweeps and downloads"},
    {"drops", "line drops, boxes and spiral sweeps"},
    {"shapes", "ellipses and random shapes"},
    {"polygons", "diagonals, propellers, clocks, triangles and diamonds"},
    {"zooms", "zooms from the middle, the corners and the edges"},
    {"fades", "crossfade, fade to black and fading unfolds"},
}};

// Row i is effect i + 1, in the order of the effect list.
constexpr std::array<EffectNameRow, kEffectCount> kNames = {{
    {1, "Slide From Up Left", kSlides},
    {2, "Slide From Up Right", kSlides},
    {3, "Slide From Bottom Right", kSlides},
    {4, "Slide From Bottom Left", kSlides},
    {5, "Slide From Left", kSlides},
    {6, "Slide From Right", kSlides},
    {7, "Slide From Bottom", kSlides},
    {8, "Slide From Up", kSlides},
    {9, "Door Close", kSlides},
    {10, "Door Open", kSlides},
    {11, "Close From Corners", kSlides},
    {12, "Iris Close", kSlides},
    {13, "Sliding Jaws Vertical", kSlides},
    {14, "Falling Columns", kSlides},
    {15, "Sliding Jaws Horizontal", kSlides},
    {16, "Sliding Columns", kSlides},
    {17, "Vertical Two Part Slide", kSlides},
    {18, "Horizontal Two Part Slide", kSlides},
    {19, "Sliding Columns From Sides", kSlides},
    {20, "Sliding Columns From Up & Bottom", kSlides},
    {21, "Blinds Slide Right", kSlides},
    {22, "Blinds Slide Left", kSlides},
    {23, "Unfold From Left", kUnfolds},
    {24, "Unfold From Right", kUnfolds},
    {25, "Unfold From Up", kUnfolds},
    {26, "Unfold From Bottom", kUnfolds},
    {27, "Unfold From Up Left", kUnfolds},
    {28, "Unfold From Up Right", kUnfolds},
    {29, "Unfold From Bottom Right", kUnfolds},
    {30, "Unfold From Bottom Left", kUnfolds},
    {31, "Unfold From Both Sides", kUnfolds},
    {32, "Unfold From Middle To Sides", kUnfolds},
    {33, "Unfold From All Corners", kUnfolds},
    {34, "Unfolding Iris", kUnfolds},
    {35, "Unfolding Vertical Jaws", kUnfolds},
    {36, "Unfolding Falling Columns", kUnfolds},
    {37, "Unfolding Horizontal Jaws", kUnfolds},
    {38, "Unfolding Horizontal Columns", kUnfolds},
    {39, "Vertical Two Part Unfold", kUnfolds},
    {40, "Horizontal Two Part Unfold", kUnfolds},
    {41, "Unfolding Columns Horizontally", kUnfolds},
    {42, "Unfolding Columns Vertically", kUnfolds},
    {43, "Vertical Lines From Sides", kLines},
    {44, "Horizontal Lines From Up & Bottom", kLines},
    {45, "Vertical Lines From Left & Back", kLines},
    {46, "Horizontal Lines From Up & Back", kLines},
    {47, "Horizontal Lines From Left", kLines},
    {48, "Horizontal Lines From Right", kLines},
    {49, "Horizontal Lines From Left & Back", kLines},
    {50, "Horizontal Lines From Right & Back", kLines},
    {51, "Horizontal Lines From Both Sides", kLines},
    {52, "Vertical Lines From Up", kLines},
    {53, "Vertical Lines From Bottom", kLines},
    {54, "Vertical Lines From Up & Back", kLines},
    {55, "Vertical Lines From Bottom & Back", kLines},
    {56, "Vertical Lines From Up & Bottom", kLines},
    {57, "Cross Lines From Bottom Left", kLines},
    {58, "Cross Lines From Up Left", kLines},
    {59, "Cross Lines From Bottom Right", kLines},
    {60, "Cross Lines From Up Right", kLines},
    {61, "Sweep From Left", kLines},
    {62, "Sweep From Up", kLines},
    {63, "Download From Left", kLines},
    {64, "Download From Up", kLines},
    {65, "Line Drop From Right", kDrops},
    {66, "Line Drop From Left", kDrops},
    {67, "Line Drop From Bottom", kDrops},
    {68, "Line Drop From Up", kDrops},
    {69, "Box Out", kDrops},
    {70, "Box In", kDrops},
    {71, "Ellipse Out", kShapes},
    {72, "Ellipse In", kShapes},
    {73, "Ellipse From Left", kShapes},
    {74, "Ellipse From Right", kShapes},
    {75, "Ellipse From Up", kShapes},
    {76, "Ellipse From Bottom", kShapes},
    {77, "Diagonal Unfold From Up Left", kPolygons},
    {78, "Diagonal Unfold From Up Right", kPolygons},
    {79, "Diagonal Unfold From Bottom Right", kPolygons},
    {80, "Diagonal Unfold From Bottom Left", kPolygons},
    {81, "Propeller Clockwise", kPolygons},
    {82, "Propeller Counter-Clockwise", kPolygons},
    {83, "Clock", kPolygons},
    {84, "Clock Counter-Clockwise", kPolygons},
    {85, "Chaos Star", kPolygons},
    {86, "Window Washer", kPolygons},
    {87, "Triangles", kPolygons},
    {88, "Quarter Clock To Bottom Right", kPolygons},
    {89, "Quarter Clock To Up Left", kPolygons},
    {90, "Quarter Clock To Up Left", kPolygons},
    {91, "Quarter Clock To Bottom Left", kPolygons},
    {92, "Diamond In", kPolygons},
    {93, "Diamond Out", kPolygons},
    {94, "Diagonal Unfold From Corners 1", kPolygons},
    {95, "Diagonal Unfold From Corners 2", kPolygons},
    {96, "Random Horizontal Lines", kShapes},
    {97, "Random Vertical Lines", kShapes},
    {98, "Random Rectangles", kShapes},
    {99, "Random Ellipses", kShapes},
    {100, "Random Large Ellipses", kShapes},
    {101, "Sweep From Inside Out", kDrops},
    {102, "Sweep From Outside In", kDrops},
    {103, "Zoom In", kZooms},
    {104, "Zoom From Up Left", kZooms},
    {105, "Zoom From Up Right", kZooms},
    {106, "Zoom From Bottom Left", kZooms},
    {107, "Zoom From Bottom Right", kZooms},
    {108, "Zoom From Left", kZooms},
    {109, "Zoom From Up", kZooms},
    {110, "Zoom From Right", kZooms},
    {111, "Zoom From Bottom", kZooms},
    {112, "Zoom Door Close Horizontal", kZooms},
    {113, "Zoom Door Close Vertical", kZooms},
    {114, "Quattro Zoom In", kZooms},
    {115, "Crossfade", kFades},
    {116, "Fade To Black", kFades},
    {117, "Fade Unfold From Left", kFades},
    {118, "Fade Unfold From Right", kFades},
    {119, "Fade Unfold From Up", kFades},
    {120, "Fade Unfold From Bottom", kFades},
}};

// Runs at compile time, so a swapped, repeated or skipped number stops the build. A row left out
// at the end would be zero-filled, and its effect 0 would fail the test too.
constexpr bool numberedInOrder() {
  for (int i = 0; i < kEffectCount; ++i) {
    if (kNames[i].effect != i + 1) return false;
  }
  return true;
}
// EffectNameOf and EffectFamilyOf index with effect - 1 and depend on this.
static_assert(numberedInOrder(), "row i of the names is effect i + 1");

// Accepts a family's name with or without its final "s". For "zooms" the second test compares the
// word with the first four letters, "zoom"; "zoo" matches neither.
bool namesFamily(const std::string& word, std::string_view family) {
  return word == family || (family.ends_with('s') && word == family.substr(0, family.size() - 1));
}

}  // namespace

// Four characters drop out: space, tab, hyphen and underscore. "Box-Out" and "box out" both become
// "boxout", but "&" stays, so "Vertical Lines From Up and Bottom" does not match the name of
// effect 56.
std::string ComparableName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;
    // tolower is undefined for negative values, which a plain char gives for bytes above 0x7F
    // where char is signed.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::span<const EffectNameRow> EffectNames() { return kNames; }

std::span<const EffectFamilyName> EffectFamilyNames() { return kFamilies; }

// The range test comes before the index, so 0 and 121 give an empty view; 103 reads kNames[102],
// "Zoom In".
std::string_view EffectNameOf(int effect) { return IsEffectNumber(effect) ? kNames[effect - 1].name : std::string_view(); }

std::string_view EffectFamilyOf(int effect) {
  // For effect 101, row 100 holds kDrops, and kFamilies[3] is "drops". The family has to come from
  // the row because its numbers need not be contiguous: the drops are 65 to 70 and also 101 and
  // 102.
  return IsEffectNumber(effect) ? kFamilies[kNames[effect - 1].family].name : std::string_view();
}

std::vector<int> EffectsNamed(std::string_view word) {
  const std::string wanted = ComparableName(word);
  // Compared after reduction, so "ALL" counts as well.
  const bool all = wanted == kAllEffects;
  std::vector<int> effects;
  for (const EffectNameRow& row : kNames) {
    // The three tests share one condition, so a row is added once however many of them hold, and
    // the table's order keeps the result ascending. Effect names must match whole: "clock" gives
    // 83 alone, and "Quarter Clock To Up Left" gives 89 and 90. "fade" is no effect's name but
    // gives 115 to 120 through its family. An empty word matches no row.
    if (all || ComparableName(row.name) == wanted || namesFamily(wanted, kFamilies[row.family].name)) {
      effects.push_back(row.effect);
    }
  }
  return effects;
}

}  // namespace lumagrove
