// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 1 to 22: copies of the new picture (in "Door Open" also the halves
// of the old one) slide into place inside fixed regions; in "Door Open" two
// folds copy the new picture into the widening gap.
#pragma once

#include <QImage>
#include <vector>

#include "base/geometry.h"
#include "transitions/fold.h"

namespace lumagrove {

class TTransThread;

// A slide: its fixed region of the target, the picture's starting offset
// against the region, the offset's change per step and the number of steps.
struct SlideSpec {
  Rect region;
  int x0 = 0, y0 = 0;
  double dx = 0, dy = 0;
  int count = 0;
  bool old = false;  // the old picture moves, not the new one
  friend bool operator==(const SlideSpec&, const SlideSpec&) = default;
};

// A picture moving inside a fixed region of the target.
class TSlide {
 public:
  void Init(const SlideSpec& spec, const QImage* bitmap);
  // One step: the new offset, and where to copy from and to. True while steps are left.
  bool Step();

  int FBmpWidth = 0, FBmpHeight = 0;
  int FCount = 0;
  double FX = 0, FY = 0, FDX = 0, FDY = 0;
  int FLeft = 0, FRight = 0, FTop = 0, FBottom = 0;
  const QImage* FBitmap = nullptr;
  Rect FDstRect, FSrcRect;
};

// What kind 1..22 moves for a W x H picture and n steps.
struct SlideLayout {
  std::vector<SlideSpec> slides;  // at most 40
  std::vector<FoldSpec> folds;    // at most 2
};
SlideLayout SlideKind(int kind, int width, int height, int n);

struct SlideSet {
  std::vector<TSlide> slides;
  std::vector<TFold> folds;
};
SlideSet MakeSlides(int kind, int width, int height, int n, const QImage* newBitmap, const QImage* oldBitmap);

// One frame: every slide, then every fold, steps and is copied. True while
// any has steps left.
bool StepSlides(TTransThread& worker, SlideSet& set);

void SlideEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
