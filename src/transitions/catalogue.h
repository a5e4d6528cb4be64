// The 120 effects: their names in list order, the random choice from a
// selection, and the step count from the speed.
#pragma once

#include <string>
#include <string_view>

#include "settings/panel_model.h"

namespace lumagrove {

// A transition never runs with fewer steps than this.
inline constexpr int kMinimumSteps = 4;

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
