// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/show_state.h"

#include "base/random.h"
#include "package/package.h"
#include "slideshow/colors.h"

namespace lumagrove {

// Fills the show's run-time state from the package, which is only read here. The background is
// drawn separately from the rest, so begin() leaves it untouched and ShowStateOf() sets it from
// the stored values without drawing.
BackgroundColors ChooseBackgroundColors(const PackageDirectory& d) {
  BackgroundColors colors{d.BackgroundColor, d.BackgroundColor2, d.GradientStyle};
  if (d.RandomColors) {
    colors.color = RandomColorRef();
    colors.color2 = RandomColorRef();
  }
  // Random(8) gives 0 to 7, so the style is 1 to 8, never 0.
  if (d.RandomGradient) colors.gradientStyle = 1 + Random(8);
  return colors;
}

void ShowState::begin(const Package& package) {
  effectSelection = package.strings[kDefaultEffects].bytes();
  desktopStart = package.directory.DefaultDesktopStart;
  muteVideo = package.directory.MuteVideo;
  // Emptied first so that a second begin() does not append to the earlier list.
  itemSeconds.clear();
  for (const auto& item : package.items) itemSeconds.push_back(item.ItemSeconds);
}

ShowState ShowStateOf(const Package& package) {
  ShowState state;
  const auto& d = package.directory;
  state.background = {d.BackgroundColor, d.BackgroundColor2, d.GradientStyle};
  state.begin(package);
  return state;
}

}  // namespace lumagrove
