// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an animated GIF: every frame is composed on the canvas, in
// order, and starting again from frame 0 gives the first picture back; or
// PictureError is thrown.
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "slideshow/gif_frames.h"
#include "slideshow/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".gif");
  try {
    lumagrove::GifFrames frames(path);
    const QSize canvas = frames.canvas().size();
    const int count = std::min(frames.frameCount(), 64);
    QImage first;
    for (int k = 0; k < count; ++k) {
      const QImage& picture = frames.compose(k);
      if (picture.size() != canvas) std::abort();
      if (k == 0) first = picture.copy();
    }
    if (count > 0 && frames.compose(0) != first) std::abort();
  } catch (const lumagrove::PictureError&) {
  }
  return 0;
}
