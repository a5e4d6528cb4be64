// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF pictures (HEIC from phones, AVIF) through libheif, which applies the
// file's own rotation, mirror and crop while decoding: an EXIF orientation
// the file may also carry describes the stored picture and is not applied
// again. The engine opens libheif on its first HEIF picture
// (platform/lazy_library.h).
#include <cstdint>
#include <memory>
#include <string>

#include <libheif/heif.h>

#include "base/stop_request.h"
#include "platform/media_player.h"
#include "slideshow/heif_boxes.h"
#include "slideshow/picture_readers.h"

namespace lumagrove {
namespace {

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// libheif registers its decoders once; two pictures may be read at once.
void initialiseOnce() {
  static const heif_error initialised = heif_init(nullptr);
  if (initialised.code != heif_error_Ok) throw PictureError(std::string("libheif: ") + initialised.message);
}

void check(const heif_error& error, const std::string& path) {
  if (error.code != heif_error_Ok) throw PictureError(path + ": " + error.message);
}

bool tooLarge(int64_t width, int64_t height) { return width * height > kMaxPicturePixels; }

std::unique_ptr<heif_image_handle, HandleRelease> primaryPicture(heif_context* context, const std::string& path) {
  if (const auto refusal = HeifBoxesRefused(path)) throw PictureError(path + ": " + *refusal);
  check(heif_context_read_from_file(context, path.c_str(), nullptr), path);
  heif_image_handle* handle = nullptr;
  check(heif_context_get_primary_image_handle(context, &handle), path);
  return std::unique_ptr<heif_image_handle, HandleRelease>(handle);
}

// The decoded picture, 8 bits a channel with alpha (opaque when the file has none).
std::unique_ptr<heif_image, ImageRelease> decode(const heif_image_handle* handle, const std::string& path) {
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  options->ignore_transformations = 0;
  options->convert_hdr_to_8bit = 1;
  heif_image* image = nullptr;
  check(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get()), path);
  return std::unique_ptr<heif_image, ImageRelease>(image);
}

QImage toArgb(const heif_image* image, bool premultiplied, const std::string& path) {
  const int width = heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif_image_get_height(image, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (!pixels || width <= 0 || height <= 0) throw PictureError(path + ": no picture was decoded");
  if (tooLarge(width, height)) throw PictureError(path + ": larger than 100 megapixels");
  const QImage view(pixels, width, height, stride,
                    premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
  QImage argb = view.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) throw PictureError(path + ": no memory for the picture");
  return argb;
}

LoadedPicture read(const std::string& path) {
  initialiseOnce();
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) throw PictureError(path + ": no memory for the picture");
  // The tiles of a grid one after the other, on this thread: libheif reads
  // each tile's data into a block it allows up to 512 MB before it finds
  // that the file does not hold that much, and a hostile grid would have
  // a thread of its own do so for each of several tiles at once.
  heif_context_set_max_decoding_threads(context.get(), 0);
  const auto handle = primaryPicture(context.get(), path);
  // The size after the file's own rotation and crop, from its boxes: no pixel is decoded yet.
  if (tooLarge(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()))) {
    throw PictureError(path + ": larger than 100 megapixels");
  }
  if (StopRequested()) throw PictureError(path + ": abandoned");
  const auto image = decode(handle.get(), path);
  if (StopRequested()) throw PictureError(path + ": abandoned");
  LoadedPicture picture;
  picture.image = toArgb(image.get(), heif_image_handle_is_premultiplied_alpha(handle.get()) != 0, path);
  picture.naturalSize = picture.image.size();
  return picture;
}

}  // namespace

LoadedPicture readHeif(const std::string& path) {
  try {
    return read(path);
  } catch (const MediaError& error) {  // the engine without libheif
    throw PictureError(path + ": " + error.what());
  }
}

}  // namespace lumagrove
