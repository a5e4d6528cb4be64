// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as one item's picture file, loaded and composed as the item
// loader does: read by its extension (every one LoadPicture accepts) at the
// size it will be drawn at, a GIF with its transparent colour, the picture
// flags, the target rectangle of the size mode, and the composition over the
// screen, through a mask or not. Everything either completes or throws
// PictureError.
//
// Input: byte 0 picks the extension; byte 1 the size mode (bits 0-2; 6 and 7
// stand for the modes outside 0..5), the picture flags (bits 3-5) and upper
// case (bit 6); byte 2 the screen (bits 0-1) and the mask (bit 2); the rest
// is the file.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input_file.h"
#include "base/random.h"
#include "slideshow/drawing.h"
#include "slideshow/item_loader.h"
#include "slideshow/picture_loader.h"

namespace {

using namespace lumagrove;

constexpr QSize kScreens[] = {{64, 48}, {48, 64}, {1, 1}, {333, 7}};

QImage halfWhiteMask() {
  QImage mask(8, 8, QImage::Format_ARGB32);
  mask.fill(0xFF000000u);
  QPainter(&mask).fillRect(0, 0, 4, 8, Qt::white);
  return mask;
}

// A GIF is composed with its alpha: opaque except where its transparent
// colour is, as the item loader prepares it.
void prepareGif(QImage& bitmap, std::optional<QRgb> transparent) {
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) {
      bool clear = transparent && (row[x] | 0xFF000000u) == (*transparent | 0xFF000000u);
      row[x] = clear ? 0x00204060u : row[x] | 0xFF000000u;
    }
  }
}

std::string extensionFor(uint8_t pick, bool upperCase) {
  static const std::vector<std::string_view> extensions = PictureExtensions();
  std::string extension(extensions[pick % extensions.size()]);
  if (upperCase) std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
  return extension;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartOffscreenGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::string extension = extensionFor(data[0], data[1] & 0x40);
  int mode = data[1] & 7, flags = (data[1] >> 3) & 7;
  QSize screen = kScreens[data[2] & 3];
  bool masked = data[2] & 4;
  std::string path = fuzz::WriteInputFile(data + 3, size - 3, extension);
  Randomize(size);  // the random size modes, the same for the same input
  try {
    LoadedPicture picture =
        LoadPicture(path, extension, [&](QSize natural) { return DrawnSizeFor(mode, natural, screen); });
    QImage bitmap = picture.image;
    if (picture.isGif) prepareGif(bitmap, picture.transparentColor);
    ApplyPictureFlags(bitmap, flags);
    Rect r = TargetRect(mode, picture.naturalSize, screen);
    QImage composition(screen, QImage::Format_ARGB32);
    composition.fill(0xFF204060u);
    static const QImage mask = halfWhiteMask();
    ComposeInRect(bitmap, composition, r, !picture.isGif, masked ? &mask : nullptr);
  } catch (const PictureError&) {
  }
  return 0;
}
