// SPDX-License-Identifier: GPL-3.0-or-later
// The 120 effects, one row each: the name in list order, the family that
// draws it and its kind within the family. Dispatch, the panel's list, the
// tests and the benchmarks read this one table; its names are those of
// package/effect_names.h, which the builder reads without Qt.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "package/effect_codes.h"

namespace lumagrove {

class TTransThread;

// A transition never runs with fewer steps than this.
inline constexpr int kMinimumSteps = 4;

// A family of effects: the operation that draws kind `kind` on the worker,
// and how many frames it draws for a W x H picture and n steps when nothing
// stops it (the final repaint not counted); null where the number follows
// only from the drawing itself. `prepare`, where there is one, runs on the
// caller's thread before the worker starts: what a family draws from the
// program's random generator it draws there, the generator being the main
// thread's.
// `drawsEachFrameWhole`, where there is one, says of a kind whether each of
// its frames is drawn from the two pictures alone and its copies cover all
// that earlier frames changed: a frame the next one replaces before the
// screen refreshes then need not be drawn at all.
struct EffectFamily {
  std::string_view name;
  void (*run)(TTransThread& worker, int kind);
  int (*frames)(int kind, int width, int height, int n);
  void (*prepare)(TTransThread& worker, int kind);
  bool (*drawsEachFrameWhole)(int kind) = nullptr;
};

struct CatalogueRow {
  int effect;                   // 1..120
  std::string_view name;        // as the effect list shows it
  const EffectFamily* family;   // null: an effect still to be built, which changes the picture at once
  int kind;                     // within the family
};

// Whether the row's effect draws each frame whole (EffectFamily).
inline bool DrawsEachFrameWhole(const CatalogueRow& row) {
  return row.family && row.family->drawsEachFrameWhole && row.family->drawsEachFrameWhole(row.kind);
}

// Every row, effect 1 first.
std::span<const CatalogueRow> Catalogue();
// The row of effect 1..120; throws std::out_of_range for any other number.
const CatalogueRow& CatalogueRowOf(int effect);

// The name of effect 1..120; empty for any other number.
std::string_view EffectName(int effect);

// One character of the selection, uniformly at random: its code is the
// effect. 0 for an empty selection.
int RandomEffect(const std::string& selection);

// The step count for a window `width` pixels wide at speed 1..10: the tables
// for 800 and 1024, else (width div speed) rounded down to a multiple of 4;
// never below kMinimumSteps.
int StepCount(int width, int speed);

}  // namespace lumagrove
