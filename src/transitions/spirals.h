// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 101 and 102: a cell an eighth of the picture's size travels a
// rectangular spiral clockwise, copying the new picture where it passes,
// outward from the centre or inward from the border.
#pragma once

#include "base/geometry.h"

namespace lumagrove {

class TTransThread;

// The spiral's geometry, frame by frame, without threads.
class SpiralSweep {
 public:
  // Kind 1: "Sweep From Inside Out"; kind 2: "Sweep From Outside In".
  SpiralSweep(int kind, int width, int height, int n);
  // Whether another frame is drawn: not done and at most 4·n + 1 frames.
  bool more() const { return !done_ && frame_ <= 4 * n_; }
  // The cell this frame copies, cut to the picture.
  Rect cell() const;
  // Moves on, turning at the spiral's corners.
  void advance();

 private:
  void turn();

  bool outsideIn_;
  int W_, H_, n_;
  int cw_, ch_;
  int x_, y_, dx_, dy_;
  int minX_, minY_, maxX_, maxY_;
  int frame_ = 0;
  bool done_ = false;
};

void SpiralSweepEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
