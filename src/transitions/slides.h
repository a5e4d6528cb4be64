// Effects 1 to 22: copies of the new picture (in "Door Open" also the halves
// of the old one) slide into place inside fixed regions; folds copy strips of
// the new picture as they move, leaving their copies behind.
#pragma once

#include <QImage>
#include <vector>

#include "slideshow/drawing.h"

namespace lumagrove {

class TTransThread;

// A picture moving inside a fixed region of the target.
class TSlide {
 public:
  void Init(int x0, int y0, int count, double dx, double dy, int left, int top, int right, int bottom,
            const QImage* bitmap);
  // One step: the new offset, and where to copy from and to. True while steps are left.
  bool Step();

  int FBmpWidth = 0, FBmpHeight = 0;
  int FCount = 0;
  double FX = 0, FY = 0, FDX = 0, FDY = 0;
  int FLeft = 0, FRight = 0, FTop = 0, FBottom = 0;
  const QImage* FBitmap = nullptr;
  Rect FDstRect, FSrcRect;
};

// A strip of the new picture moving across the target; the copy is in place.
class TFold {
 public:
  void Init(int x0, int y0, int sw, int sh, int count, double dx, double dy, const QImage* bitmap);
  bool Step();

  int FBmpWidth = 0, FBmpHeight = 0;
  int FCount = 0;
  double FX = 0, FY = 0, FSW = 0, FSH = 0, FDX = 0, FDY = 0;
  const QImage* FBitmap = nullptr;
  Rect FSrcRect, FDstRect;
};

struct SlideSet {
  std::vector<TSlide> slides;  // at most 40
  std::vector<TFold> folds;    // at most 2
};

// The slides and folds of kind 1..22 for a W x H picture and n steps.
SlideSet MakeSlides(int kind, int width, int height, int n, const QImage* newBitmap, const QImage* oldBitmap);

// One frame: every slide, then every fold, steps and is copied. True while
// any has steps left.
bool StepSlides(TTransThread& worker, SlideSet& set);

void SlideEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
