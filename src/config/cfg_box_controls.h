// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the configuration panel CfgBox, one row each, in design
// pixels at the standard dialog font.
#pragma once

#include <QSize>
#include <span>

#include "config/design_layout.h"

namespace lumagrove {

inline constexpr QSize kCfgBoxSize{513, 381};
// The banner strip at the top, shown only with a banner.
inline constexpr int kBannerStripHeight = 69;
// The strip at the bottom of ConfigControlsPanel that the window cuts off.
inline constexpr int kHiddenStripHeight = 15;

std::span<const ControlRow> cfgBoxControls();

// The check boxes of the playlist group, kept at their distance from its
// bottom edge: (name, design distance of their top from that edge).
struct AnchoredBox {
  const char* name;
  int fromBottom;
};
std::span<const AnchoredBox> playlistAnchoredBoxes();

}  // namespace lumagrove
