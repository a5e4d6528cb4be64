// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame_pool.h"

#include <atomic>

namespace lumagrove {

QImage& FramePool::freePicture(QSize size, QImage::Format format) {
  for (QImage& picture : pictures_) {
    if (picture.size() != size || picture.format() != format || !picture.isDetached()) continue;
    // The last holder let go on another thread: what it read happened before.
    std::atomic_thread_fence(std::memory_order_acquire);
    return picture;
  }
  return pictures_.emplace_back(size, format);
}

}  // namespace lumagrove
