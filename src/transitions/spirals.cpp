// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/spirals.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "transitions/families.h"
#include "transitions/trans.h"

namespace lumagrove {

SpiralSweep::SpiralSweep(int kind, int width, int height, int n)
    : outsideIn_(kind == 2),
      W_(width),
      H_(height),
      n_(n),
      cw_(static_cast<int>(std::ceil(width / 8.0))),
      ch_(static_cast<int>(std::ceil(height / 8.0))) {
  if (kind != 1 && kind != 2) throw std::out_of_range("no spiral sweep kind " + std::to_string(kind));
  const int a = W_ / 2, b = H_ / 2;
  if (outsideIn_) {
    minX_ = -1, minY_ = -1, maxX_ = W_ - cw_ + 1, maxY_ = H_ - ch_ + 1;
    x_ = 0, y_ = 0;
  } else {
    minX_ = a - cw_, minY_ = b - ch_, maxX_ = a, maxY_ = b;
    x_ = minX_, y_ = minY_;
  }
  // The speed in pixels per frame, from the height in both directions.
  dx_ = static_cast<int>(std::ceil(H_ / (n_ / 4.0)));
  dy_ = 0;
}

Rect SpiralSweep::cell() const {
  return {std::max(0, x_), std::max(0, y_), std::min(W_, x_ + cw_), std::min(H_, y_ + ch_)};
}

void SpiralSweep::advance() {
  x_ += dx_;
  y_ += dy_;
  turn();
  ++frame_;
  done_ = outsideIn_ ? (maxX_ < minX_ || maxY_ < minY_) : (x_ <= 0 && y_ <= 0);
}

// At the first corner reached: the side just finished moves one cell in
// (outside in) or out (inside out), and the cell turns clockwise.
void SpiralSweep::turn() {
  const int sign = outsideIn_ ? 1 : -1;
  if (dx_ > 0 && x_ >= maxX_) {
    minY_ += sign * ch_;
    x_ = maxX_;
    dy_ = dx_, dx_ = 0;
  } else if (dy_ > 0 && y_ >= maxY_) {
    maxX_ -= sign * cw_;
    y_ = maxY_;
    dx_ = -dy_, dy_ = 0;
  } else if (dx_ < 0 && x_ <= minX_) {
    maxY_ -= sign * ch_;
    x_ = minX_;
    dy_ = dx_, dx_ = 0;
  } else if (dy_ < 0 && y_ <= minY_) {
    minX_ += sign * cw_;
    y_ = minY_;
    dx_ = -dy_, dy_ = 0;
  }
}

namespace {
void runSpiral(TTransThread& worker, int kind) { SpiralSweepEffect(worker, kind); }
}  // namespace

// The frame count follows from the path alone.
const EffectFamily kSpiralSweeps{"spiral sweeps", runSpiral, nullptr, nullptr};

void SpiralSweepEffect(TTransThread& worker, int kind) {
  SpiralSweep spiral(kind, worker.FWidth, worker.FHeight, TransSteps);
  while (spiral.more() && !TTransThread::stopRequested()) {
    worker.beginFrame();
    worker.FSrcRect = worker.FDstRect = spiral.cell();
    worker.CopyNew();
    worker.endFrame();
    worker.waitFrameTime();
    spiral.advance();
  }
}

}  // namespace lumagrove
