// SPDX-License-Identifier: GPL-3.0-or-later
// The first frame of a GIF through giflib, with its transparent colour and
// delay. Later frames belong to the animation. The picture is the GIF's
// logical screen, as web browsers show it, unless its frames cover little of
// it (GifCanvasRect).
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/stop_request.h"
#include "slideshow/gif_rows.h"
#include "slideshow/picture_readers.h"

namespace lumagrove {
namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void fail(const std::string& path, const std::string& what) { throw PictureError(path + ": " + what); }

GifFile openGif(const std::string& path) {
  int error = 0;
  GifFile gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) fail(path, GifErrorString(error) ? GifErrorString(error) : "not a GIF");
  return gif;
}

struct FrameControl {
  int transparentIndex = NO_TRANSPARENT_COLOR;
  int delayMs = 0;
};

// Reads the blocks of one extension; a graphic control block sets `control`.
bool readExtension(GifFileType* gif, FrameControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block) {
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4) {
      GraphicsControlBlock gcb;
      DGifExtensionToGCB(block[0], block + 1, &gcb);
      control = {gcb.TransparentColor, gcb.DelayTime * 10};
    }
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Passes over the compressed pixels of the image whose descriptor was just read.
bool skipImageData(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Reads records up to and including the first image descriptor; returns the
// graphic control that applies to that image.
FrameControl readUpToFirstImage(GifFileType* gif, const std::string& path) {
  FrameControl control;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) fail(path, "damaged");
    if (record == TERMINATE_RECORD_TYPE) fail(path, "holds no picture");
    if (record == EXTENSION_RECORD_TYPE && !readExtension(gif, control)) fail(path, "damaged extension");
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) fail(path, "damaged image");
    return control;
  }
}

// Decodes the image whose descriptor was just read onto `picture`, whose
// top left corner is `canvas`'s; pixels outside the canvas and transparent
// ones are left as they are.
void drawFrame(GifFileType* gif, const std::string& path, int transparentIndex, const QRect& canvas,
               QImage& picture) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  for (int y : rowOrder(desc.Height, desc.Interlace)) {
    if (StopRequested()) fail(path, "abandoned");
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) fail(path, "damaged image data");
    int targetY = desc.Top + y - canvas.top();
    if (targetY < 0 || targetY >= canvas.height()) continue;
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(targetY));
    for (int x = 0; x < desc.Width; ++x) {
      int targetX = desc.Left + x - canvas.left();
      if (targetX < 0 || targetX >= canvas.width() || line[x] == transparentIndex) continue;
      row[targetX] = colorAt(map, line[x]);
    }
  }
}

}  // namespace

GifLayout ReadGifLayout(const std::string& path) {
  GifFile gif = openGif(path);
  GifLayout layout{QSize(gif->SWidth, gif->SHeight), {}};
  // A damaged tail ends the list: the frames before it still count.
  FrameControl ignored;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE && !readExtension(gif.get(), ignored)) break;
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) break;
    const GifImageDesc& desc = gif->Image;
    layout.frames.emplace_back(desc.Left, desc.Top, desc.Width, desc.Height);
    if (!skipImageData(gif.get())) break;
  }
  return layout;
}

QRect GifCanvasRect(const GifLayout& layout) {
  // A screen side of 0 leaves that axis unclipped.
  constexpr int kUnclipped = 1 << 17;  // beyond any frame's 16-bit position plus size
  QRect screen(0, 0, layout.screen.width() > 0 ? layout.screen.width() : kUnclipped,
               layout.screen.height() > 0 ? layout.screen.height() : kUnclipped);
  QRect extent;
  for (const QRect& frame : layout.frames) {
    QRect part = frame.intersected(screen);
    if (!part.isEmpty()) extent = extent.isEmpty() ? part : extent.united(part);
  }
  if (extent.isEmpty() || layout.screen.width() <= 0 || layout.screen.height() <= 0) return extent;
  // A few bytes may claim a screen of 65535 x 65535 around a tiny frame: such
  // a GIF is its frames' extent rather than a huge, almost empty picture.
  const int64_t covered = int64_t{extent.width()} * extent.height();
  const int64_t whole = int64_t{screen.width()} * screen.height();
  return covered * kLeastScreenShare >= whole ? screen : extent;
}

LoadedPicture readGifFirstFrame(const std::string& path) {
  QRect canvas = GifCanvasRect(ReadGifLayout(path));
  if (canvas.isEmpty()) fail(path, "holds no picture on its screen");
  if (int64_t{canvas.width()} * canvas.height() > kMaxPicturePixels) fail(path, "larger than 100 megapixels");

  GifFile gif = openGif(path);
  FrameControl control = readUpToFirstImage(gif.get(), path);
  const GifImageDesc& desc = gif->Image;
  // Decoding a frame takes time by its size even where it lies off the screen.
  if (desc.Width <= 0 || desc.Height <= 0 || int64_t{desc.Width} * desc.Height > kMaxPicturePixels) {
    fail(path, "first frame larger than 100 megapixels or empty");
  }
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  LoadedPicture picture;
  picture.isGif = true;
  picture.delayMs = control.delayMs;
  if (control.transparentIndex != NO_TRANSPARENT_COLOR) picture.transparentColor = colorAt(map, control.transparentIndex);
  picture.image = QImage(canvas.size(), QImage::Format_ARGB32);
  if (picture.image.isNull()) fail(path, "no memory for the picture");
  // Row by row, as a big canvas takes a while: the end of the program need not wait for it.
  const QRgb background = picture.transparentColor.value_or(colorAt(gif->SColorMap, gif->SBackGroundColor));
  for (int y = 0; y < picture.image.height(); ++y) {
    if (StopRequested()) fail(path, "abandoned");
    std::fill_n(reinterpret_cast<QRgb*>(picture.image.scanLine(y)), picture.image.width(), background);
  }
  picture.naturalSize = picture.image.size();
  drawFrame(gif.get(), path, control.transparentIndex, canvas, picture.image);
  return picture;
}

}  // namespace lumagrove
