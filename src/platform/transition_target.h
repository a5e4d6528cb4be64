// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas a transition draws its frames on: the show's screen surface, or
// an offscreen picture for the effect preview, the effect renderer and tests.
// Every call comes on the main thread.
#pragma once

#include <QImage>
#include <QRect>

namespace lumagrove {

enum class CopySource { New, Old, Scratch };

class TransitionTarget {
 public:
  virtual ~TransitionTarget() = default;
  virtual QSize targetSize() const = 0;
  // What the target shows now.
  virtual QImage snapshot() const = 0;
  // Copies `source` rectangle `from` of `bitmap` onto `to`, stretching when
  // the two differ in size.
  virtual void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) = 0;
  // Told after the copies of each frame, and after a picture shown at once.
  virtual void frameEnded() {}
};

}  // namespace lumagrove
