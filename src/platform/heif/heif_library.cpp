// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of libheif the HEIF picture reader calls, opened with its
// decoders on the first HEIF or AVIF picture.
#include <libheif/heif.h>

#include "platform/lazy_library.h"

namespace lumagrove {

// Stands in for the libheif C functions that the program calls, from setting up a context and
// reading a file to decoding an image and reading its planes. The first call of each function goes
// through heifLibrary() to the one shared LazyLibrary, looks up the real function by name and
// keeps its address; later calls use that address directly. Arguments and results pass through
// unchanged, so libheif's own rules on who frees what still hold.
LazyLibrary& heifLibrary() {
  // A local static is built when control first gets here, not at program start; a namespace-scope
  // object would open libheif in every run, even one without such a picture.
  static LazyLibrary library(LUMAGROVE_HEIF_SONAME);
  return library;
}

}  // namespace lumagrove

using lumagrove::heifLibrary;

// When symbol() throws, the function's static address stays unset and MediaError leaves the call,
// so the next call looks the name up again. The library itself is not opened again, because its
// LazyLibrary already exists and has kept the failure.
LUMAGROVE_FORWARD(heifLibrary, heif_error, heif_init, (heif_init_params * params), (params))
LUMAGROVE_FORWARD(heifLibrary, heif_context*, heif_context_alloc, (void), ())
LUMAGROVE_FORWARD(heifLibrary, void, heif_context_free, (heif_context * context), (context))
LUMAGROVE_FORWARD(heifLibrary, void, heif_context_set_max_decoding_threads, (heif_context * context, int max_threads),
                  (context, max_threads))
LUMAGROVE_FORWARD(heifLibrary, heif_error, heif_context_read_from_file,
                  (heif_context * context, const char* filename, const heif_reading_options* options),
                  (context, filename, options))
LUMAGROVE_FORWARD(heifLibrary, heif_error, heif_context_get_primary_image_handle,
                  (heif_context * context, heif_image_handle** handle), (context, handle))
LUMAGROVE_FORWARD(heifLibrary, void, heif_image_handle_release, (const heif_image_handle* handle), (handle))
LUMAGROVE_FORWARD(heifLibrary, int, heif_image_handle_get_width, (const heif_image_handle* handle), (handle))
LUMAGROVE_FORWARD(heifLibrary, int, heif_image_handle_get_height, (const heif_image_handle* handle), (handle))
LUMAGROVE_FORWARD(heifLibrary, int, heif_image_handle_is_premultiplied_alpha, (const heif_image_handle* handle),
                  (handle))
LUMAGROVE_FORWARD(heifLibrary, heif_decoding_options*, heif_decoding_options_alloc, (), ())
LUMAGROVE_FORWARD(heifLibrary, void, heif_decoding_options_free, (heif_decoding_options * options), (options))
LUMAGROVE_FORWARD(heifLibrary, heif_error, heif_decode_image,
                  (const heif_image_handle* handle, heif_image** image, heif_colorspace colorspace, heif_chroma chroma,
                   const heif_decoding_options* options),
                  (handle, image, colorspace, chroma, options))
LUMAGROVE_FORWARD(heifLibrary, int, heif_image_get_width, (const heif_image* image, heif_channel channel),
                  (image, channel))
LUMAGROVE_FORWARD(heifLibrary, int, heif_image_get_height, (const heif_image* image, heif_channel channel),
                  (image, channel))
LUMAGROVE_FORWARD(heifLibrary, const uint8_t*, heif_image_get_plane_readonly,
                  (const heif_image* image, heif_channel channel, int* stride), (image, channel, stride))
LUMAGROVE_FORWARD(heifLibrary, void, heif_image_release, (const heif_image* image), (image))
