// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <gif_lib.h>
#include <zlib.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "files.h"

namespace lumagrove::testing {

namespace {

// Encodes an image to disk with libjpeg, as the shared back end of the public JPEG writers. A null
// app1 leaves that marker out; otherwise its bytes go in verbatim, so they must carry their own
// identifier, such as "Exif" and two zero bytes. A failed open throws, whereas an error inside
// libjpeg ends the process through the library's default handler.
void writeJpegFile(const std::filesystem::path& path, const QImage& image, int quality,
                   const std::vector<uint8_t>* app1, bool progressive = false) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = image.width();
  info.image_height = image.height();
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. Quality and progression come
  // afterwards because this call would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // libjpeg takes extra markers only between jpeg_start_compress and the first scanline.
  if (app1) jpeg_write_marker(&info, JPEG_APP0 + 1, app1->data(), static_cast<unsigned>(app1->size()));
  // Gives three bytes a pixel in R, G, B order, matching input_components and JCS_RGB. Rows are
  // fetched one by one since QImage pads them to four bytes: a 5-pixel row holds 15 bytes but
  // takes up 16.
  QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    // Advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

}  // namespace

// Orientation 0 writes no Exif block at all; another value is stored, cut to one byte, as the low
// byte of the entry's value. The four zeros closing the block say that no further IFD follows.
void writeJpeg(const std::filesystem::path& path, const QImage& image, int orientation, int quality) {
  if (!orientation) return writeJpegFile(path, image, quality, nullptr);
  // "Exif\0\0", a little-endian TIFF header and one IFD entry: orientation.
  std::vector<uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                               0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
  writeJpegFile(path, image, quality, &exif);
}

void writeJpegWithApp1(const std::filesystem::path& path, const QImage& image, const std::vector<uint8_t>& app1) {
  writeJpegFile(path, image, 95, &app1);
}

// Encodes progressively so that the file consists of several scans, then reads it back and splices
// in copies of the first one. That scan ends up in the file repeats + 1 times; with zero or fewer
// repeats the bytes stay as encoded.
void writeJpegWithRepeatedScan(const std::filesystem::path& path, const QImage& image, int repeats) {
  writeJpegFile(path, image, 95, nullptr, true);
  std::vector<uint8_t> bytes = readBytes(path);
  // The first scan: its SOS marker up to the next marker that is neither a
  // stuffed 0xFF nor a restart.
  std::size_t start = 0;
  while (start + 1 < bytes.size() && !(bytes[start] == 0xFF && bytes[start + 1] == 0xDA)) ++start;
  // The segment length counts its own two bytes but not the marker's. With length bytes 00 0C, end
  // becomes start + 14, the first byte of compressed data. If no SOS was found, at() throws
  // std::out_of_range.
  std::size_t end = start + 2 + (std::size_t{bytes.at(start + 2)} << 8 | bytes.at(start + 3));
  while (end + 1 < bytes.size() &&
         !(bytes[end] == 0xFF && bytes[end + 1] != 0x00 && (bytes[end + 1] < 0xD0 || bytes[end + 1] > 0xD7))) {
    ++end;
  }
  const std::vector<uint8_t> scan(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<uint8_t> flooded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
  // The copies go directly behind the original, before the next marker, so the tables in force for
  // the first scan still apply to them.
  for (int i = 0; i < repeats; ++i) flooded.insert(flooded.end(), scan.begin(), scan.end());
  flooded.insert(flooded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end());
  writeBytes(path, flooded);
}

namespace {

// giflib accepts only powers of two as a colour map size. Four colours need two bits, the
// resolution startGif passes on.
constexpr int kPaletteSize = 4;
const GifColorType kPalette[kPaletteSize] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Opens a GIF for writing with the four-colour palette as its global one.
GifFileType* startGif(const std::filesystem::path& path, int width, int height) {
  int error = 0;
  // The false lets giflib overwrite an existing file.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error("cannot write " + path.string());
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, kPalette);
  // Must come before the screen descriptor, since that call writes the signature. The extensions
  // used below belong to GIF89a.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  // giflib keeps its own copy of the map, so this one is released here.
  GifFreeMapObject(map);
  return gif;
}

// Closing writes the trailer and frees the handle, so gif must not be used afterwards.
void finishGif(GifFileType* gif) {
  int error = 0;
  EGifCloseFile(gif, &error);
}

// Least significant byte first: 300 in 2 bytes becomes 2C 01.
void putLE(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Most significant byte first: 300 in 4 bytes becomes 00 00 01 2C.
void putBE(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length covers the data alone, while the CRC covers type and data, which is why the two are
// joined in body first. The type must supply at least four characters.
void putPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  putBE(png, static_cast<uint32_t>(data.size()), 4);
  png.insert(png.end(), body.begin(), body.end());
  putBE(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))), 4);
}

}  // namespace

// Calls indexAt once for each pixel, row by row; results should stay within 0 to 3, the palette's
// range. A negative transparentIndex leaves the control extension out.
void writeGif(const std::filesystem::path& path, int width, int height, int (*indexAt)(int x, int y),
              int transparentIndex) {
  GifFileType* gif = startGif(path, width, height);
  if (transparentIndex >= 0) {
    // The delay is in hundredths of a second, so 10 means 0.1 s. The extension has to precede the
    // image it applies to.
    GraphicsControlBlock control{0, false, 10, transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<GifPixelType> line(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[x] = static_cast<GifPixelType>(indexAt(x, y));
    EGifPutLine(gif, line.data(), width);
  }
  finishGif(gif);
}

// Each frame is a solid rectangle of one palette index, written without a control extension and so
// without delay, disposal or transparency.
void writeGifFrames(const std::filesystem::path& path, QSize screen, const std::vector<GifFrame>& frames) {
  GifFileType* gif = startGif(path, screen.width(), screen.height());
  for (const GifFrame& frame : frames) {
    EGifPutImageDesc(gif, frame.rect.left(), frame.rect.top(), frame.rect.width(), frame.rect.height(), false,
                     nullptr);
    std::vector<GifPixelType> line(frame.rect.width(), static_cast<GifPixelType>(frame.index));
    for (int y = 0; y < frame.rect.height(); ++y) EGifPutLine(gif, line.data(), frame.rect.width());
  }
  finishGif(gif);
}

void writeAnimatedGif(const std::filesystem::path& path, QSize screen, const std::vector<AnimatedFrame>& frames,
                      int loopCount) {
  GifFileType* gif = startGif(path, screen.width(), screen.height());
  if (loopCount >= 0) {
    // The block holds the sub-block id 1, then the count with its low byte first: 300 gives 2C 01.
    // A count of 0 means looping forever; a negative one skips the extension.
    GifByteType loop[3] = {1, static_cast<GifByteType>(loopCount & 0xFF), static_cast<GifByteType>(loopCount >> 8)};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
  }
  for (const AnimatedFrame& frame : frames) {
    // A frame with a hole gives up index 3 as a colour: if frame.index is also 3, the whole frame
    // is transparent.
    GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.hole ? 3 : NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    const QRect& r = frame.rect;
    EGifPutImageDesc(gif, r.left(), r.top(), r.width(), r.height(), false, nullptr);
    std::vector<GifPixelType> line(r.width());
    for (int y = 0; y < r.height(); ++y) {
      for (int x = 0; x < r.width(); ++x) {
        // The hole is the middle half in both directions. In a frame 8 pixels wide it spans
        // columns 2 to 5; at width 1 both bounds round to 0 and there is no hole.
        const bool inHole = frame.hole && x >= r.width() / 4 && x < 3 * r.width() / 4 && y >= r.height() / 4 &&
                            y < 3 * r.height() / 4;
        line[x] = static_cast<GifPixelType>(inHole ? 3 : frame.index);
      }
      EGifPutLine(gif, line.data(), r.width());
    }
  }
  finishGif(gif);
}

// The dimensions go only into IHDR; the pixel data stays the same few bytes whatever they claim.
// Chunk lengths and CRCs are still correct, so the mismatch lies in the dimensions alone.
void writeLyingPngHeader(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  putBE(ihdr, width, 4);
  putBE(ihdr, height, 4);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  putPngChunk(png, "IHDR", ihdr);
  // The first row's filter byte and a few pixels, compressed.
  std::vector<uint8_t> row(17, 0);
  std::vector<uint8_t> idat(compressBound(static_cast<uLong>(row.size())));
  // compress reads this as the buffer's capacity and overwrites it with the compressed length, to
  // which idat is then trimmed.
  uLongf idatSize = static_cast<uLongf>(idat.size());
  compress(idat.data(), &idatSize, row.data(), static_cast<uLong>(row.size()));
  idat.resize(idatSize);
  putPngChunk(png, "IDAT", idat);
  putPngChunk(png, "IEND", {});
  writeBytes(path, png);
}

// The file is always 70 bytes: 54 of headers and 16 of pixel data, regardless of the width and
// height declared.
void writeLyingBmpHeader(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  constexpr uint32_t kHeaders = 14 + 40, kPixelBytes = 16;
  std::vector<uint8_t> bmp = {'B', 'M'};
  putLE(bmp, kHeaders + kPixelBytes, 4);
  putLE(bmp, 0, 4);
  putLE(bmp, kHeaders, 4);  // where the pixels start
  putLE(bmp, 40, 4);        // BITMAPINFOHEADER
  putLE(bmp, width, 4);
  putLE(bmp, height, 4);
  putLE(bmp, 1, 2);   // planes
  putLE(bmp, 24, 2);  // bits a pixel
  for (int field = 0; field < 6; ++field) putLE(bmp, 0, 4);  // uncompressed; no sizes, no palette
  bmp.insert(bmp.end(), kPixelBytes, 0x55);
  writeBytes(path, bmp);
}

void writeLyingTiffHeader(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  constexpr uint16_t kShort = 3, kLong = 4;
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  constexpr uint32_t kPixelBytes = 16;
  // TIFF wants entries in ascending tag order. Setting tag 278, rows per strip, to the full height
  // makes a single strip, so one offset and one byte count suffice.
  const Entry entries[] = {
      {256, kLong, width},   {257, kLong, height}, {258, kShort, 8},   {259, kShort, 1},  // 8 bits, uncompressed
      {262, kShort, 1},      {273, kLong, 0},      {277, kShort, 1},   {278, kLong, height},
      {279, kLong, kPixelBytes},
  };
  constexpr uint32_t kIfd = 8;
  // The pixels follow the header, the entry count, nine 12-byte entries and the next-IFD offset: 8
  // + 2 + 108 + 4 = 122.
  const uint32_t pixelsAt = kIfd + 2 + static_cast<uint32_t>(std::size(entries)) * 12 + 4;
  std::vector<uint8_t> tiff = {'I', 'I', 42, 0};
  putLE(tiff, kIfd, 4);
  putLE(tiff, static_cast<uint32_t>(std::size(entries)), 2);
  for (const Entry& entry : entries) {
    putLE(tiff, entry.tag, 2);
    putLE(tiff, entry.type, 2);
    putLE(tiff, 1, 4);
    putLE(tiff, entry.tag == 273 ? pixelsAt : entry.value, entry.type == kShort ? 2 : 4);  // StripOffsets
    // A short fills only the first half of the four-byte value field; the padding keeps each entry
    // at 12 bytes, as pixelsAt assumes.
    if (entry.type == kShort) putLE(tiff, 0, 2);
  }
  putLE(tiff, 0, 4);  // no next IFD
  tiff.insert(tiff.end(), kPixelBytes, 0x55);
  writeBytes(path, tiff);
}

}  // namespace lumagrove::testing
