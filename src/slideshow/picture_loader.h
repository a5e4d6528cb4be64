// Reading picture files: the reader is chosen by the file's extension, as
// the show's picture loader always did. JPEG through libjpeg-turbo (scaled in
// the DCT domain when it will be drawn smaller, upright by its EXIF
// orientation), GIF frame 0 through giflib, PNG, BMP, TIFF and ICO through Qt.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The extensions LoadPicture has a reader for: lower case, with the dot.
std::vector<std::string_view> PictureExtensions();

// Internal readers, by format.
LoadedPicture readJpeg(const std::string& path, const DrawnSize& drawnSize);
// The first frame on the GIF's canvas (GifCanvasRect), whose top left corner
// is the picture's (0, 0).
LoadedPicture readGifFirstFrame(const std::string& path);

// A GIF's logical screen and the rectangle of every frame, in the screen's
// coordinates, from the descriptors alone (no pixel is decoded). A damaged
// record ends the list. Throws PictureError when the file is no GIF.
struct GifLayout {
  QSize screen;
  std::vector<QRect> frames;
};
GifLayout ReadGifLayout(const std::string& path);
// What every frame of the GIF is drawn on: its logical screen, transparent
// where no frame has drawn; but when its frames (their union, clipped to the
// screen) cover less than 1/kLeastScreenShare of it, that union alone (a
// guard against a huge claimed screen around tiny frames). A screen side of
// 0 clips nothing on that axis, and the union is the canvas. Empty when no
// frame lies on the screen.
inline constexpr int kLeastScreenShare = 16;
QRect GifCanvasRect(const GifLayout& layout);

}  // namespace lumagrove
