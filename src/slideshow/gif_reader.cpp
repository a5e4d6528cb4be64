// The first frame of a GIF through giflib, with its transparent colour and
// delay. Later frames belong to the animation.
#include <gif_lib.h>

#include <memory>
#include <vector>

#include "slideshow/picture_loader.h"

namespace lumagrove {
namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void fail(const std::string& path, const std::string& what) { throw PictureError(path + ": " + what); }

QRgb colorAt(const ColorMapObject* map, int index) {
  if (!map || index < 0 || index >= map->ColorCount) return qRgb(0, 0, 0);
  const GifColorType& c = map->Colors[index];
  return qRgb(c.Red, c.Green, c.Blue);
}

// The rows of an interlaced image come in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = start; y < height; y += step) rows.push_back(y);
  }
  return rows;
}

}  // namespace

LoadedPicture readGifFirstFrame(const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) fail(path, GifErrorString(error) ? GifErrorString(error) : "not a GIF");
  if (int64_t{gif->SWidth} * gif->SHeight > kMaxPicturePixels) fail(path, "larger than 100 megapixels");

  int transparentIndex = NO_TRANSPARENT_COLOR;
  int delayMs = 0;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) fail(path, "damaged");
    if (record == TERMINATE_RECORD_TYPE) fail(path, "holds no picture");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) fail(path, "damaged extension");
      while (block) {
        if (code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4) {
          GraphicsControlBlock control;
          DGifExtensionToGCB(block[0], block + 1, &control);
          transparentIndex = control.TransparentColor;
          delayMs = control.DelayTime * 10;
        }
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) fail(path, "damaged extension");
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) fail(path, "damaged image");
    const GifImageDesc& desc = gif->Image;
    int width = gif->SWidth > 0 ? gif->SWidth : desc.Width;
    int height = gif->SHeight > 0 ? gif->SHeight : desc.Height;
    if (desc.Width <= 0 || desc.Height <= 0 || int64_t{desc.Width} * desc.Height > kMaxPicturePixels ||
        int64_t{width} * height > kMaxPicturePixels) {
      fail(path, "larger than 100 megapixels or empty");
    }
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    LoadedPicture picture;
    picture.isGif = true;
    picture.delayMs = delayMs;
    if (transparentIndex != NO_TRANSPARENT_COLOR) picture.transparentColor = colorAt(map, transparentIndex);
    picture.image = QImage(width, height, QImage::Format_ARGB32);
    picture.image.fill(picture.transparentColor.value_or(colorAt(gif->SColorMap, gif->SBackGroundColor)));
    picture.naturalSize = picture.image.size();
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    for (int y : rowOrder(desc.Height, desc.Interlace)) {
      if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) fail(path, "damaged image data");
      int targetY = desc.Top + y;
      if (targetY < 0 || targetY >= height) continue;
      auto* row = reinterpret_cast<QRgb*>(picture.image.scanLine(targetY));
      for (int x = 0; x < desc.Width; ++x) {
        int targetX = desc.Left + x;
        if (targetX < 0 || targetX >= width || line[x] == transparentIndex) continue;
        row[targetX] = colorAt(map, line[x]);
      }
    }
    return picture;
  }
}

}  // namespace lumagrove
