// SPDX-License-Identifier: GPL-3.0-or-later
// What changes while a show runs. The package is read-only once the settings
// are applied; everything a run changes is here, in one object owned by
// whoever runs the show (the main window, the render).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumagrove {

struct Package;
struct PackageDirectory;

// The background's colours and gradient style: the package's, or chosen at
// random when the show starts and, with RenewBackground, again for each item.
struct BackgroundColors {
  int32_t color = 0;
  int32_t color2 = 0;
  int gradientStyle = 0;
};

// The package's colours, or new random ones where it asks for them.
BackgroundColors ChooseBackgroundColors(const PackageDirectory& directory);

struct ShowState {
  BackgroundColors background;
  std::string effectSelection;   // the settings' effect selection; cleared when nothing is left to change between
  bool desktopStart = false;     // the show opens on the desktop; cleared once an item shows
  bool muteVideo = false;
  std::vector<int> itemSeconds;  // each item's own display time: its record's, a Flash movie's once known

  // Everything but the background from `package` (the background is chosen
  // while the package is read, before its records).
  void begin(const Package& package);
};

// A run's state straight from `package`, the background as the package
// stores it: for runs without a start-up of their own (tests, benchmarks).
ShowState ShowStateOf(const Package& package);

}  // namespace lumagrove
