// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a JPEG fitted to a screen (size mode 0) the way the show does and
// writes the fitted picture as a binary PPM; timed from outside by
// load_vs_peers.sh against vipsthumbnail and ImageMagick.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/memory.h"
#include "slideshow/drawing.h"
#include "slideshow/item_loader.h"
#include "slideshow/picture_loader.h"

using namespace lumagrove;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fit_jpeg IN.jpg OUT.ppm SCREEN_WIDTH SCREEN_HEIGHT\n");
    return 2;
  }
  keepLargeBlocksInProcess();  // as the engine does
  QSize screen(std::atoi(argv[3]), std::atoi(argv[4]));
  LoadedPicture picture =
      LoadPicture(argv[1], ".jpg", [&](QSize natural) { return DrawnSizeFor(0, natural, screen); });
  Rect r = TargetRect(0, picture.naturalSize, screen);
  QImage fitted(r.width(), r.height(), QImage::Format_ARGB32);
  ComposeInRect(picture.image, fitted, {0, 0, r.width(), r.height()}, true, nullptr);
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", fitted.width(), fitted.height());
  std::vector<unsigned char> row(static_cast<std::size_t>(fitted.width()) * 3);
  for (int y = 0; y < fitted.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
    for (int x = 0; x < fitted.width(); ++x) {
      row[3 * x] = qRed(pixels[x]), row[3 * x + 1] = qGreen(pixels[x]), row[3 * x + 2] = qBlue(pixels[x]);
    }
    std::fwrite(row.data(), 1, row.size(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
