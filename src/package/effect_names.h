// SPDX-License-Identifier: GPL-3.0-or-later
// The transition effects as people name them: each effect number's name, as
// the effect list shows it, and the family it belongs to by the way it moves
// (slides, unfolds, zooms, fades…). One table: the transition catalogue
// takes its names from it and the builder reads a manifest's effect names
// with it. Standard library only, so that lumapack can link it without Qt.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "package/effect_codes.h"

namespace lumagrove {

// A family of effects by the way they move. These are not the catalogue's
// drawing families: line drops, boxes and spiral sweeps, drawn by three, are
// one family here.
struct EffectFamilyName {
  std::string_view name;         // one word, as a manifest names it: "slides"
  std::string_view description;  // "slides and doors"
};

struct EffectNameRow {
  int effect;             // 1..kEffectCount
  std::string_view name;  // "Slide From Up Left"; 89 and 90 share theirs
  int family;             // the index of its family in EffectFamilyNames()
};

// Every effect, effect 1 first.
std::span<const EffectNameRow> EffectNames();
// Every family, in the order of their first effects.
std::span<const EffectFamilyName> EffectFamilyNames();

// The name of effect 1..kEffectCount; empty for any other number.
std::string_view EffectNameOf(int effect);
// The family name of effect 1..kEffectCount ("zooms"); empty for any other number.
std::string_view EffectFamilyOf(int effect);

// A name as names are compared: lower case, without spaces, hyphens and
// underscores ("Slide From Left" and "slide_from_left" are one name).
std::string ComparableName(std::string_view name);

// The word that selects every effect.
inline constexpr std::string_view kAllEffects = "all";

// The effects a word names, in ascending order: an effect's name (both
// effects that share one), a family's name (or the family's name without its
// final "s": "zoom") or "all". Case, spaces, hyphens and underscores are
// ignored: "slide from left", "propeller_counter_clockwise". Empty when the
// word names nothing.
std::vector<int> EffectsNamed(std::string_view word);

}  // namespace lumagrove
