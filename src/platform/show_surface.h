// SPDX-License-Identifier: GPL-3.0-or-later
// The image control the show draws on: it holds a bitmap and the picture the
// screen shows, which differ while a new picture waits behind the old one.
// Transitions draw their frames on what the screen shows.
#pragma once

#include <QImage>
#include <QSize>

#include "platform/transition_target.h"

namespace lumagrove {

class ShowSurface : public TransitionTarget {
 public:
  virtual ~ShowSurface() = default;
  virtual QSize surfaceSize() const = 0;
  // The control's bitmap; what the screen shows may still be older.
  virtual const QImage& bitmap() const = 0;
  // The bitmap takes `picture` while the screen keeps showing what it shows.
  virtual void setBitmapHeld(const QImage& picture) = 0;
  // The screen (and the bitmap) show `picture` now.
  virtual void showNow(const QImage& picture) = 0;
};

}  // namespace lumagrove
