// SPDX-License-Identifier: GPL-3.0-or-later
// TFold: a strip of the new picture moving across the target, copying the
// picture in place at each position and leaving its copies behind. Slides,
// unfolds, lines and line drops are made of them.
#pragma once

#include <QImage>
#include <vector>

#include "base/geometry.h"

namespace lumagrove {

class TTransThread;

// Where a fold starts, its strip's size (negative: the strip extends left of
// or above the anchor), its move per step and its number of steps.
struct FoldSpec {
  int x0 = 0, y0 = 0;
  int sw = 0, sh = 0;
  double dx = 0, dy = 0;
  int count = 0;
  friend bool operator==(const FoldSpec&, const FoldSpec&) = default;
};

class TFold {
 public:
  void Init(const FoldSpec& spec, const QImage* bitmap);
  // The rectangle at the current place (empty when the strip is off the
  // picture), then the move. True while steps are left.
  bool Step();

  int FBmpWidth = 0, FBmpHeight = 0;
  int FCount = 0;
  double FX = 0, FY = 0, FSW = 0, FSH = 0, FDX = 0, FDY = 0;
  const QImage* FBitmap = nullptr;
  Rect FSrcRect, FDstRect;
};

std::vector<TFold> MakeFoldsFrom(const std::vector<FoldSpec>& specs, const QImage* bitmap);

// One frame of folds: each steps and is copied from the new picture, an
// empty rectangle included. True while any has steps left.
bool StepFolds(TTransThread& worker, std::vector<TFold>& folds);

}  // namespace lumagrove
