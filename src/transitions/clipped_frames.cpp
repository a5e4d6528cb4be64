// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/clipped_frames.h"

#include <cstring>

#include "transitions/trans.h"

namespace lumagrove {

// Copies 4 bytes per pixel over the scratch bitmap's size, so the old picture must be at least as
// large.
ClippedFrames::ClippedFrames(TTransThread& worker) : worker_(worker) {
  QImage& scratch = worker.FScratchBitmap;
  for (int y = 0; y < scratch.height(); ++y) {
    std::memcpy(scratch.scanLine(y), worker.FOldBitmap.constScanLine(y), static_cast<std::size_t>(scratch.width()) * 4);
  }
}

void ClippedFrames::draw(const Region* region) {
  // Only the part not yet in covered_ is copied, so the difference must be taken before the union
  // adds this region to it.
  if (region && !region->empty()) {
    (*region - covered_).copyInside(worker_.FNewBitmap, worker_.FScratchBitmap);
    covered_ = covered_ | *region;
  }
  worker_.FSrcRect = worker_.FDstRect = Rect{0, 0, worker_.FWidth, worker_.FHeight};
  worker_.CopyScratch();
}

}  // namespace lumagrove
