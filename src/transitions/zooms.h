// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 103 to 114: the new picture, or its halves or quadrants, scaled
// into rectangles that grow from a point, a corner or an edge until they
// fill their own place. Each frame is scaled into the scratch bitmap on the
// worker and only the zoom rectangles are copied to the target.
#pragma once

#include <QImage>
#include <vector>

#include "base/geometry.h"
#include "pixels/bilinear.h"

namespace lumagrove {

class TTransThread;

// A zoom's start rectangle (its left and top, width and height), the move of
// its left, top, right and bottom edge per step, the part of the new picture
// it shows and its number of steps.
struct ZoomSpec {
  int x0 = 0, y0 = 0, sw0 = 0, sh0 = 0;
  double dl = 0, dt = 0, dr = 0, db = 0;
  Rect source;
  int count = 0;
  friend bool operator==(const ZoomSpec&, const ZoomSpec&) = default;
};

// A rectangle of the target whose edges move linearly, showing a fixed
// rectangle of the new picture scaled.
class TZoom {
 public:
  void Init(const ZoomSpec& spec, const QImage* bitmap);
  // Moves the edges one step: FDstRect is the rounded rectangle, FSrcRect
  // the source. The last step lands exactly on the source rectangle, which
  // is the zoom's own place: the edges' rounding would leave it a pixel off
  // on odd sizes. True while steps are left; with none left, false and
  // nothing changes.
  bool Step();

  int FBmpWidth = 0, FBmpHeight = 0;
  int FCount = 0;
  double FX = 0, FY = 0, FSW = 0, FSH = 0;
  double FDL = 0, FDR = 0, FDT = 0, FDB = 0;
  int FSrcLeft = 0, FSrcTop = 0, FSrcRight = 0, FSrcBottom = 0;
  const QImage* FBitmap = nullptr;
  Rect FDstRect, FSrcRect;
};

// The zooms of kind 1..12 for a W x H picture and n steps, in their order.
std::vector<ZoomSpec> ZoomKind(int kind, int width, int height, int n);

// One frame: each zoom steps, its source is scaled into its rectangle of the
// scratch bitmap and that rectangle (cut to the picture; empty when nothing
// was drawn) is copied to the target. True while any has steps left.
bool StepZooms(TTransThread& worker, std::vector<TZoom>& zooms, BilinearScaler& scaler);

void ZoomEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
