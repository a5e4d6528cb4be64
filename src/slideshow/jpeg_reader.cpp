// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG through libjpeg-turbo: DCT-domain scaling to a size that is still at
// least the size the picture will be drawn at, EXIF orientation.
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include <QTransform>

#include "base/stop_request.h"
#include "package/large_block.h"
#include "slideshow/picture_readers.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace lumagrove {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void quietly(j_common_ptr, int) {}

// A progressive JPEG may repeat its scans without end, each one read again
// over the whole picture before the first row comes out. No encoder writes
// more than a few dozen; libjpeg-turbo's own tools refuse past 500, and so
// does this reader.
constexpr int kMostScans = 500;

// Called by libjpeg between its steps, the reading of every scan among them:
// the place to refuse a flood of scans and to give up when asked to stop.
void watchProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  const char* refusal = decompress->input_scan_number > kMostScans ? "more than 500 scans"
                        : StopRequested()                          ? "abandoned"
                                                                   : nullptr;
  if (!refusal) return;
  std::snprintf(errors->message, sizeof errors->message, "%s", refusal);
  std::longjmp(errors->jump, 1);
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The TIFF structure of an EXIF block. Every offset and count in it comes
// from the file, so each read is checked against the bytes present by
// subtraction, in 64 bits: no sum of file values can wrap round.
class TiffBytes {
 public:
  TiffBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size), little_(size > 0 && data[0] == 'I') {}
  bool knownOrder() const { return size_ >= 8 && (data_[0] == 'I' || data_[0] == 'M'); }
  // True when `count` bytes start at `offset`.
  bool holds(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  // Only after holds(offset, 2) or holds(offset, 4).
  uint16_t read16(uint64_t offset) const {
    const uint8_t* p = data_ + offset;
    return static_cast<uint16_t>(little_ ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
  }
  uint32_t read32(uint64_t offset) const {
    const uint8_t* p = data_ + offset;
    return little_ ? p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24
                   : uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  bool little_;
};

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint64_t kIfdEntrySize = 12;

// The orientation tag in the first IFD of `tiff`: 1..8 (1 for a value out
// of range); 0 when the tag is absent or the IFD cannot be read.
int orientationIn(const TiffBytes& tiff) {
  if (!tiff.knownOrder()) return 0;
  uint64_t ifd = tiff.read32(4);
  if (!tiff.holds(ifd, 2)) return 0;
  uint64_t count = tiff.read16(ifd);
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t entry = ifd + 2 + i * kIfdEntrySize;
    if (!tiff.holds(entry, kIfdEntrySize)) break;
    if (tiff.read16(entry) == kOrientationTag) {
      int value = tiff.read16(entry + 8);
      return value >= 1 && value <= 8 ? value : 1;
    }
  }
  return 0;
}

// The orientation of the first APP1 "Exif" marker that has one; 1 when none has.
int exifOrientation(const jpeg_decompress_struct& info) {
  constexpr std::string_view kExifHeader("Exif\0\0", 6);
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1 || marker->data_length < kExifHeader.size()) continue;
    if (std::string_view(reinterpret_cast<const char*>(marker->data), kExifHeader.size()) != kExifHeader) continue;
    TiffBytes tiff(marker->data + kExifHeader.size(), marker->data_length - kExifHeader.size());
    if (int orientation = orientationIn(tiff)) return orientation;
  }
  return 1;
}

bool swapsAxes(int orientation) { return orientation >= 5; }

QImage upright(const QImage& image, int orientation) {
  QTransform transform;
  switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: transform.rotate(90); return image.transformed(transform).mirrored(true, false);
    case 6: transform.rotate(90); return image.transformed(transform);
    case 7: transform.rotate(270); return image.transformed(transform).mirrored(true, false);
    case 8: transform.rotate(270); return image.transformed(transform);
    default: return image;
  }
}

// The smallest scale of 1/8, 1/4, 1/2 and 1 whose output is still at least
// `wanted`. The other eighths are left out: libjpeg-turbo decodes them
// without SIMD, slower than the next larger of these four (3/8 takes longer
// than 1/2, 5/8 to 7/8 longer than the whole picture).
int scaleNumerator(int width, int height, QSize wanted) {
  for (int n : {1, 2, 4}) {
    int scaledWidth = (width * n + 7) / 8, scaledHeight = (height * n + 7) / 8;
    if (scaledWidth >= wanted.width() && scaledHeight >= wanted.height()) return n;
  }
  return 8;
}

void cmykToArgb(const uint8_t* cmyk, QRgb* out, int width, bool adobeInverted) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!adobeInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
  }
}

}  // namespace

LoadedPicture readJpeg(const std::string& path, const DrawnSize& drawnSize) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw PictureError(path + ": cannot be opened");

  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = quietly;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = watchProgress;
  // Everything that needs unwinding lives outside the jump's reach.
  LoadedPicture picture;
  std::vector<uint8_t> cmykRow;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    throw PictureError(path + ": " + errors.message);
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_stdio_src(&info, file.get());
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (int64_t{info.image_width} * info.image_height > kMaxPicturePixels) {
    jpeg_destroy_decompress(&info);
    throw PictureError(path + ": larger than 100 megapixels");
  }
  int orientation = exifOrientation(info);
  QSize stored(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
  picture.naturalSize = swapsAxes(orientation) ? stored.transposed() : stored;
  if (drawnSize) {
    QSize wanted = drawnSize(picture.naturalSize);
    if (swapsAxes(orientation)) wanted.transpose();
    info.scale_num = static_cast<unsigned>(scaleNumerator(stored.width(), stored.height(), wanted));
    info.scale_denom = 8;
  }
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&info);
  picture.image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                         QImage::Format_ARGB32);
  if (picture.image.isNull()) {
    jpeg_destroy_decompress(&info);
    throw PictureError(path + ": no memory for the picture");
  }
  PrepareToFill(picture.image.bits(), static_cast<std::size_t>(picture.image.sizeInBytes()));
  if (cmyk) cmykRow.resize(std::size_t{info.output_width} * 4);
  while (info.output_scanline < info.output_height) {
    if (StopRequested()) {
      jpeg_destroy_decompress(&info);
      throw PictureError(path + ": abandoned");
    }
    auto* row = picture.image.scanLine(static_cast<int>(info.output_scanline));
    JSAMPROW target = cmyk ? cmykRow.data() : row;
    jpeg_read_scanlines(&info, &target, 1);
    if (cmyk) {
      cmykToArgb(cmykRow.data(), reinterpret_cast<QRgb*>(row), static_cast<int>(info.output_width),
                 info.saw_Adobe_marker);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (orientation != 1) picture.image = upright(picture.image, orientation);
  return picture;
}

}  // namespace lumagrove
