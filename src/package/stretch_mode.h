// SPDX-License-Identifier: GPL-3.0-or-later
// How an item is sized and placed on the screen: the number the package's
// records and defaults and the settings store (0 to 5), by name.
#pragma once

#include <optional>

namespace lumagrove {

enum class StretchMode {
  Fit = 0,                 // as large as the screen allows, aspect kept, centred
  Stretch = 1,             // the whole screen
  CentredUnchanged = 2,    // its own size, centred
  RandomUnchanged = 3,     // its own size, at a random place
  FitIfLargerCentred = 4,  // its own size unless larger than the screen, then fitted; centred
  FitIfLargerRandom = 5,   // the same at a random place
};

// The mode a stored number names; nothing for any other number, which each
// placement rule treats in its own way.
inline std::optional<StretchMode> StretchModeOf(int stored) {
  if (stored < 0 || stored > 5) return std::nullopt;
  return static_cast<StretchMode>(stored);
}

}  // namespace lumagrove
