// SPDX-License-Identifier: GPL-3.0-or-later
// Small picture files made by the tests themselves.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumagrove::testing {

// A JPEG of `image` through libjpeg, with an EXIF orientation tag when
// `orientation` is not 0.
void writeJpeg(const std::filesystem::path& path, const QImage& image, int orientation = 0, int quality = 95);
// A JPEG of `image` with one APP1 marker holding `app1` as it stands.
void writeJpegWithApp1(const std::filesystem::path& path, const QImage& image, const std::vector<uint8_t>& app1);

// A progressive JPEG of `image` whose first scan stands `repeats` times more:
// a flood of scans, each read over the whole picture.
void writeJpegWithRepeatedScan(const std::filesystem::path& path, const QImage& image, int repeats);

// A GIF of `width` x `height` whose pixels take palette index `indexAt(x, y)`
// from a palette of red (0), green (1), blue (2) and white (3);
// `transparentIndex` (or -1) is the transparent one.
void writeGif(const std::filesystem::path& path, int width, int height, int (*indexAt)(int x, int y),
              int transparentIndex);

// A GIF whose logical screen is `screen`, with one frame of one palette
// index (as in writeGif) at each of `frames`.
struct GifFrame {
  QRect rect;
  int index;
};
void writeGifFrames(const std::filesystem::path& path, QSize screen, const std::vector<GifFrame>& frames);

// An animated GIF: per frame its rectangle, a palette index (as in writeGif)
// with a hole of the transparent index 3 in its middle when `hole` is set,
// its delay in hundredths of a second and its disposal (0..3); looping
// `loopCount` times more (0: for ever) when that is 0 or more.
struct AnimatedFrame {
  QRect rect;
  int index;
  int delay = 10;
  int disposal = 1;
  bool hole = false;
};
void writeAnimatedGif(const std::filesystem::path& path, QSize screen, const std::vector<AnimatedFrame>& frames,
                      int loopCount);

// Picture files whose headers say `width` x `height` but that hold only a
// few bytes of pixels: PNG (RGBA), BMP (24 bits) and TIFF (8-bit grey, one strip).
void writeLyingPngHeader(const std::filesystem::path& path, uint32_t width, uint32_t height);
void writeLyingBmpHeader(const std::filesystem::path& path, uint32_t width, uint32_t height);
void writeLyingTiffHeader(const std::filesystem::path& path, uint32_t width, uint32_t height);

}  // namespace lumagrove::testing
