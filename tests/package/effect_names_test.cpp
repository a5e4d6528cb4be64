// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/effect_names.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace lumagrove {
namespace {

// Checks how a word is turned into effect numbers, and then the tables that the lookup depends on.
// The first test compares looked-up lists with expected ones, many of them built by `range`, which
// includes both ends. The second walks all effects and families to show that the families split
// the effects between them without overlap.
std::vector<int> range(int first, int last) {
  std::vector<int> numbers(static_cast<std::size_t>(last - first + 1));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

TEST(EffectNamesTest, AWordNamesAnEffectBothThatShareANameAFamilyOrAll) {
  struct Case {
    const char* word;
    std::vector<int> effects;
  };
  // Capitals, extra spaces, hyphens and underscores make no difference, and a family answers with
  // or without its final s. The match is otherwise exact: a misspelling, the mere beginning of a
  // name or a doubled s gives an empty list, not the nearest effect.
  const Case cases[] = {
      {"Crossfade", {115}},
      {"slide from left", {5}},
      {"SLIDE_FROM-LEFT", {5}},
      {"  Slide  From Left ", {5}},
      {"Propeller Counter Clockwise", {82}},
      {"Sliding Columns From Up & Bottom", {20}},
      {"Quarter Clock To Up Left", {89, 90}},
      {"Diagonal Unfold From Corners 2", {95}},
      {"zooms", range(103, 114)},
      {"Zoom", range(103, 114)},
      {"slides", range(1, 22)},
      {"unfolds", range(23, 42)},
      {"lines", range(43, 64)},
      {"drops", {65, 66, 67, 68, 69, 70, 101, 102}},
      {"shapes", {71, 72, 73, 74, 75, 76, 96, 97, 98, 99, 100}},
      {"polygons", range(77, 95)},
      {"fades", range(115, 120)},
      {"ALL", range(1, 120)},
      {"Crosfade", {}},
      {"Slide From", {}},
      {"zoomss", {}},
      {"", {}},
      {"115", {}},  // numbers are the manifest's own, never a name
  };
  for (const Case& c : cases) EXPECT_EQ(EffectsNamed(c.word), c.effects) << c.word;
}

// A family's name, or its name without the final s, must never be an
// effect's name too: the word would select both.
TEST(EffectNamesTest, EveryEffectIsInOneFamilyAndNoFamilyIsNamedAsAnEffect) {
  std::set<std::string> effectNames;
  for (const EffectNameRow& row : EffectNames()) {
    // Names go in as `ComparableName` forms them, the form in which family names are looked up
    // below without any conversion.
    effectNames.insert(ComparableName(row.name));
    ASSERT_GE(row.family, 0);
    ASSERT_LT(row.family, static_cast<int>(EffectFamilyNames().size()));
  }
  std::set<int> seen;
  for (const EffectFamilyName& family : EffectFamilyNames()) {
    const std::string name(family.name);
    EXPECT_FALSE(effectNames.contains(name)) << name;
    EXPECT_FALSE(effectNames.contains(name.substr(0, name.size() - 1))) << name;
    // `insert` reports false for a number already present, which would mean that two families
    // claim the same effect.
    for (int effect : EffectsNamed(name)) EXPECT_TRUE(seen.insert(effect).second) << effect << " in two families";
  }
  // With no number seen twice, a full count means that every effect belongs to a family.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kEffectCount));
  EXPECT_FALSE(effectNames.contains(std::string(kAllEffects)));
  // 0 and 121 lie just outside the valid 1 to 120 and give an empty name instead of an error.
  EXPECT_EQ(EffectNameOf(0), "");
  EXPECT_EQ(EffectNameOf(121), "");
  // The drops are 65 to 70 plus 101 and 102, so a family cannot be told from one unbroken run of
  // numbers.
  EXPECT_EQ(EffectFamilyOf(101), "drops");
  EXPECT_EQ(EffectFamilyOf(121), "");
}

}  // namespace
}  // namespace lumagrove
