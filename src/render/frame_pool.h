// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of one size handed from the render to the encoder and back: a
// picture the encoder has let go of is written again instead of a new one
// being made. A fresh 1080p picture for every frame costs more in page
// faults, as the system clears its memory, than copying the frame itself.
#pragma once

#include <QImage>
#include <deque>

namespace lumagrove {

class FramePool {
 public:
  // A picture of the size and format asked for that no one else holds: it
  // may be written without a copy. Hand out copies of it (QImage shares the
  // pixels); it is free again once they are all gone, on any thread.
  QImage& freePicture(QSize size, QImage::Format format);

 private:
  std::deque<QImage> pictures_;  // a deque keeps each picture in its place
};

}  // namespace lumagrove
