// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of FFmpeg's libavformat and libavutil the video probe calls,
// opened on first use.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include "platform/lazy_library.h"

namespace lumagrove {

// Ties each FFmpeg function named below to the library it lives in. The two accessors each keep
// one LazyLibrary in a function-local static, made on the first call, by one thread even when
// several arrive together, and shared by later calls. Each LUMAGROVE_FORWARD line gives the
// accessor, the return type, the name, the parameters and the arguments to pass on.
LazyLibrary& avformatLibrary() {
  static LazyLibrary library(LUMAGROVE_AVFORMAT_SONAME);
  return library;
}

LazyLibrary& avutilLibrary() {
  static LazyLibrary library(LUMAGROVE_AVUTIL_SONAME);
  return library;
}

}  // namespace lumagrove

using lumagrove::avformatLibrary;
using lumagrove::avutilLibrary;

// These lines stand outside the namespace because FFmpeg's headers declare the names globally, and
// each signature has to match its header. The brackets keep the commas of a parameter list from
// splitting the macro's arguments.
LUMAGROVE_FORWARD(avutilLibrary, void, av_log_set_level, (int level), (level))
LUMAGROVE_FORWARD(avformatLibrary, int, avformat_open_input,
                  (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
                  (ps, url, fmt, options))
LUMAGROVE_FORWARD(avformatLibrary, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
                  (ic, options))
LUMAGROVE_FORWARD(avformatLibrary, void, avformat_close_input, (AVFormatContext * *s), (s))
LUMAGROVE_FORWARD(avformatLibrary, int, av_find_best_stream,
                  (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                   const AVCodec** decoder_ret, int flags),
                  (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
LUMAGROVE_FORWARD(avformatLibrary, AVRational, av_guess_sample_aspect_ratio,
                  (AVFormatContext * format, AVStream* stream, AVFrame* frame), (format, stream, frame))
LUMAGROVE_FORWARD(avformatLibrary, uint8_t*, av_stream_get_side_data,
                  (const AVStream* stream, enum AVPacketSideDataType type, size_t* size), (stream, type, size))
LUMAGROVE_FORWARD(avutilLibrary, double, av_display_rotation_get, (const int32_t matrix[9]), (matrix))
LUMAGROVE_FORWARD(avutilLibrary, int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),
                  (pm, key, value, flags))
LUMAGROVE_FORWARD(avutilLibrary, void, av_dict_free, (AVDictionary * *m), (m))
