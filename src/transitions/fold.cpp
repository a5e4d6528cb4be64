// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/fold.h"

#include <algorithm>

#include "transitions/trans.h"

namespace lumagrove {

void TFold::Init(const FoldSpec& spec, const QImage* bitmap) {
  FX = spec.x0, FY = spec.y0, FSW = spec.sw, FSH = spec.sh;
  FCount = spec.count, FDX = spec.dx, FDY = spec.dy;
  FBitmap = bitmap;
  FBmpWidth = bitmap->width(), FBmpHeight = bitmap->height();
}

bool TFold::Step() {
  if (FCount <= 0) return false;
  --FCount;
  // False already on the last step, whose rectangle is still set below and has to be drawn.
  bool more = FCount > 0;
  // Min and max put the edges in order, since a negative size lays the strip before its anchor: FX
  // 100 with FSW -10 spans 90 to 100.
  Rect r{std::max(0, RoundHalfEven(std::min(FX, FX + FSW))), std::max(0, RoundHalfEven(std::min(FY, FY + FSH))),
         std::min(FBmpWidth, RoundHalfEven(std::max(FX, FX + FSW))),
         std::min(FBmpHeight, RoundHalfEven(std::max(FY, FY + FSH)))};
  // A strip past the far edge would clamp to an inverted rectangle: 120 to 130 on a width of 100
  // gives left 120, right 100.
  auto within = [](double v, int size) { return v >= 0 && v <= size; };
  bool visible = (within(FX, FBmpWidth) || within(FX + FSW, FBmpWidth)) &&
                 (within(FY, FBmpHeight) || within(FY + FSH, FBmpHeight));
  FSrcRect = FDstRect = visible ? r : Rect{};
  FX += FDX;
  FY += FDY;
  return more;
}

std::vector<TFold> MakeFoldsFrom(const std::vector<FoldSpec>& specs, const QImage* bitmap) {
  std::vector<TFold> folds(specs.size());
  for (std::size_t i = 0; i < specs.size(); ++i) folds[i].Init(specs[i], bitmap);
  return folds;
}

bool StepFolds(TTransThread& worker, std::vector<TFold>& folds) {
  bool more = false;
  for (auto& fold : folds) {
    // Step stands first so that || cannot skip a fold once another has steps left.
    more = fold.Step() || more;
    worker.FSrcRect = fold.FSrcRect;
    worker.FDstRect = fold.FDstRect;
    worker.CopyNew();
  }
  return more;
}

}  // namespace lumagrove
