// SPDX-License-Identifier: GPL-3.0-or-later
// A picture read from a file, and what reading one may throw: shared by the
// loader and the readers of each format.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace lumagrove {

// Pictures larger than this many pixels are refused before any pixel is decoded.
inline constexpr int64_t kMaxPicturePixels = 100'000'000;

class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadedPicture {
  QImage image;       // Format_ARGB32; may be smaller than naturalSize (DCT scaling)
  QSize naturalSize;  // the picture's own size, upright
  bool isGif = false;
  std::optional<QRgb> transparentColor;  // GIF frame 0's transparent colour, opaque
  int delayMs = 0;                       // GIF frame 0's delay
};

// Given the picture's natural size, the size it will be drawn at.
using DrawnSize = std::function<QSize(QSize natural)>;

}  // namespace lumagrove
