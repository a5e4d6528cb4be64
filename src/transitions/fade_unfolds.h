// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 117 to 120: a wipe whose leading edge is a soft band. A fold
// uncovers the new picture; just ahead of it a band a tenth of the picture
// wide (or high) shows the new picture fading out into the old one.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "transitions/fold.h"

namespace lumagrove {

class TTransThread;

// A fold whose strip is drawn blended: the new picture with an opacity ramp
// across the strip, over the old picture. Mode 1: opaque at the left,
// transparent at the right; 2: the reverse; 3: opaque at the top,
// transparent at the bottom; 4: the reverse.
class TFoldFade : public TFold {
 public:
  void Init(const FoldSpec& spec, const QImage* bitmap, const QImage* underBitmap, int mode);
  // As TFold's step; where the band shows, FStrip receives the new
  // picture's pixels under the band at their place in the band (a band cut
  // off at the left or top keeps its pixels where they are drawn), with the
  // ramp's alpha.
  bool Step();

  // The alpha at position i of a ramp `length` pixels long: from 255 down to
  // 0, or (rising) from 0 up to 255. A one-pixel ramp divides by 1, not 0.
  static int RampAlpha(int i, int length, bool rising);

  const QImage* FUnderBitmap = nullptr;
  QImage FStrip;  // band-sized working picture
  int FMode = 1;
  // Where FStrip's top-left pixel lies on the picture in the last step.
  int FStripLeft = 0, FStripTop = 0;

 private:
  std::vector<uint8_t> ramp_;  // the alpha of each column (modes 1, 2) or row (3, 4)
};

// The fold and the band of kind 1..4 for a W x H picture and n steps.
struct FadeUnfoldLayout {
  FoldSpec fold;
  FoldSpec band;
  int mode;
};
FadeUnfoldLayout FadeUnfoldKind(int kind, int width, int height, int n);

// One frame: the fold copies the new picture in place; the band blends FStrip
// over the old picture in the scratch bitmap and copies its rectangle. True
// while the fold has steps left (the band's own result does not count).
bool StepFadeFolds(TTransThread& worker, TFold& fold, TFoldFade& band);

void FadeUnfoldEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
