// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a GIF file: the frame layout is read from the descriptors
// alone, and the first frame comes back on exactly the canvas the layout
// gives, never larger than the logical screen, or PictureError is thrown.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "slideshow/picture_loader.h"
#include "slideshow/picture_readers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".gif");
  try {
    lumagrove::GifLayout layout = lumagrove::ReadGifLayout(path);
    QRect canvas = lumagrove::GifCanvasRect(layout);
    QSize screen = layout.screen;
    if (screen.width() > 0 && canvas.right() >= screen.width()) std::abort();
    if (screen.height() > 0 && canvas.bottom() >= screen.height()) std::abort();
    lumagrove::LoadedPicture picture = lumagrove::LoadPicture(path, ".gif");
    if (!picture.isGif || picture.image.size() != canvas.size() || picture.naturalSize != canvas.size()) std::abort();
  } catch (const lumagrove::PictureError&) {
  }
  return 0;
}
