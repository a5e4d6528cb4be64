// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas a transition draws its frames on: the show's screen surface, or
// an offscreen picture for the effect preview, the effect renderer and tests.
// Every call comes on the main thread, but showsFrame().
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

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
  // Whether a frame reaching the target `arrives` microseconds from now is
  // shown before the next one reaches it, `nextArrives` microseconds from
  // now: false only for a screen paced to its monitor's refresh that would
  // not refresh in between. Asked by a transition's worker, on its thread,
  // between two frames; a target that keeps every frame says true.
  virtual bool showsFrame(int64_t arrives, int64_t nextArrives) const { return arrives <= nextArrives; }
};

}  // namespace lumagrove
