// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 115 and 116: whole-picture blends. "Crossfade" draws the new
// picture over the old one at a rising opacity; "Fade To Black" darkens the
// old picture to black, then brightens the new one out of it.
#pragma once

#include <cstdint>
#include <vector>

namespace lumagrove {

class TTransThread;

// The opacity step for n steps: 765 div n, 1 when that is 0.
int FadeStep(int n);
// The opacities the frames are drawn at: the step, twice it, ... below 255.
std::vector<int> FadeOpacities(int n);

// What one frame of kind 1..2 at opacity v shows: the picture drawn over
// what, and with which alpha (0: what is under alone).
struct FadeLayer {
  enum class Under { Old, Black } under;
  enum class Over { Old, New } over;
  int alpha;
  friend bool operator==(const FadeLayer&, const FadeLayer&) = default;
};
FadeLayer FadeFrame(int kind, int v);

void FadeEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
