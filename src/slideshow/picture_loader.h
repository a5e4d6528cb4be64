// Reading picture files: the reader is chosen by the file's extension, as
// the show's picture loader always did. JPEG through libjpeg-turbo (scaled in
// the DCT domain when it will be drawn smaller, upright by its EXIF
// orientation), GIF frame 0 through giflib, PNG, BMP, TIFF and ICO through Qt.
#pragma once

#include <QImage>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Throws PictureError: unknown extension, unreadable file, over kMaxPicturePixels.
// `drawnSize` lets a JPEG decode at the smallest DCT scale that is still at
// least that size; without it, full size.
LoadedPicture LoadPicture(const std::string& path, std::string_view extension, const DrawnSize& drawnSize = {});

// Internal readers, by format.
LoadedPicture readJpeg(const std::string& path, const DrawnSize& drawnSize);
LoadedPicture readGifFirstFrame(const std::string& path);

}  // namespace lumagrove
