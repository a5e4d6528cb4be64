// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 65 to 68: one fold wipes the new picture in from an edge while the
// picture's line at the fold's next place is stretched over the rest.
#pragma once

#include "transitions/fold.h"

namespace lumagrove {

class TTransThread;

// The geometry of one line drop, frame by frame, without threads.
class LineDrop {
 public:
  LineDrop(int kind, int width, int height, int n, const QImage* bitmap);
  // Steps the fold; false when it has no further steps (nothing is drawn then).
  bool step();
  // The frame's copies from the new picture: the strip in place, then the
  // one-pixel line stretched over the part not yet uncovered.
  Rect strip() const { return fold_.FDstRect; }
  Rect line() const { return line_; }
  Rect smear() const { return smear_; }

 private:
  TFold fold_;
  bool horizontal_;  // the fold moves along x
  bool fromNear_;    // the fold starts at the left or top edge
  int W_, H_;
  Rect line_, smear_;
};

void LineDropEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
