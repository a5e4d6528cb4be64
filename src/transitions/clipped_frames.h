// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the families that compose in the scratch bitmap through a
// region: the scratch bitmap starts as the old picture, each frame copies
// the new picture into it inside the frame's region, and the whole scratch
// bitmap goes to the target.
#pragma once

#include "transitions/region.h"

namespace lumagrove {

class TTransThread;

class ClippedFrames {
 public:
  // The scratch bitmap takes the old picture.
  explicit ClippedFrames(TTransThread& worker);
  // One frame's drawing: the new picture inside `region` (none: nothing
  // new), then the scratch bitmap to the target.
  void draw(const Region* region);

 private:
  TTransThread& worker_;
  // Where the scratch bitmap already shows the new picture: copying there
  // again would change nothing, so it is left out.
  Region covered_;
};

}  // namespace lumagrove
