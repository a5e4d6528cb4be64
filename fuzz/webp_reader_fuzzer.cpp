// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a WebP picture, through Qt's image formats plug-in (libwebp):
// a still or the first frame of an animated one comes back as an ARGB
// picture within the size allowed, or PictureError is thrown.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input_file.h"
#include "slideshow/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lumagrove::fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = lumagrove::fuzz::WriteInputFile(data, size, ".webp");
  try {
    lumagrove::LoadedPicture picture = lumagrove::LoadPicture(path, ".webp");
    const QImage& image = picture.image;
    if (image.isNull() || image.format() != QImage::Format_ARGB32) std::abort();
    if (image.size() != picture.naturalSize) std::abort();
    if (int64_t{image.width()} * image.height() > lumagrove::kMaxPicturePixels) std::abort();
  } catch (const lumagrove::PictureError&) {
  }
  return 0;
}
