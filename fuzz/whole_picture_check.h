// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzzers of readers that decode a picture whole (WebP, HEIF) ask
// of each input: an ARGB picture of its natural size within the size
// allowed, or PictureError; anything else aborts.
#pragma once

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "slideshow/picture_loader.h"

namespace lumagrove::fuzz {

inline void CheckWholePicture(const std::string& path, const char* extension) {
  try {
    const LoadedPicture picture = LoadPicture(path, extension);
    const QImage& image = picture.image;
    if (image.isNull() || image.format() != QImage::Format_ARGB32) std::abort();
    if (image.size() != picture.naturalSize) std::abort();
    if (int64_t{image.width()} * image.height() > kMaxPicturePixels) std::abort();
  } catch (const PictureError&) {
  }
}

}  // namespace lumagrove::fuzz
