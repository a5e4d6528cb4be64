// The functions of FFmpeg's libavformat and libavutil the video probe calls,
// opened on first use.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "platform/lazy_library.h"

namespace {

lumagrove::LazyLibrary& avformat() {
  static lumagrove::LazyLibrary library(LUMAGROVE_AVFORMAT_SONAME);
  return library;
}

lumagrove::LazyLibrary& avutil() {
  static lumagrove::LazyLibrary library(LUMAGROVE_AVUTIL_SONAME);
  return library;
}

}  // namespace

LUMAGROVE_FORWARD(avutil, void, av_log_set_level, (int level), (level))
LUMAGROVE_FORWARD(avformat, int, avformat_open_input,
                  (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
                  (ps, url, fmt, options))
LUMAGROVE_FORWARD(avformat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
                  (ic, options))
LUMAGROVE_FORWARD(avformat, void, avformat_close_input, (AVFormatContext * *s), (s))
LUMAGROVE_FORWARD(avformat, int, av_find_best_stream,
                  (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                   const AVCodec** decoder_ret, int flags),
                  (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
LUMAGROVE_FORWARD(avformat, AVRational, av_guess_sample_aspect_ratio,
                  (AVFormatContext * format, AVStream* stream, AVFrame* frame), (format, stream, frame))
