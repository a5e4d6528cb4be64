// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/offscreen_target.h"

#include "platform/stretch_copy.h"

namespace lumagrove {

void OffscreenTarget::copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) {
  StretchCopy(image_, bitmap, from, to);
  if (frameObserver_) copies_.push_back({source, from, to});
}

void OffscreenTarget::frameEnded() {
  // The observer gets the list by reference, before it is cleared for the next frame, so it must
  // copy what it wants to keep.
  if (frameObserver_) frameObserver_(image_, copies_);
  copies_.clear();
}

}  // namespace lumagrove
