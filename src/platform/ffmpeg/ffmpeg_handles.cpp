// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ffmpeg/ffmpeg_handles.h"

#include "platform/media_player.h"

namespace lumagrove::ffmpeg {

// Opens a media file down to a ready decoder: container, stream details, best stream, then codec,
// each step needing the one before. The smart pointers in the result release whatever is open when
// a step throws. FFmpeg's error codes are put into words here too.
DecodedStream OpenDecodedStream(const std::string& path, AVMediaType kind) {
  const char* name = kind == AVMEDIA_TYPE_AUDIO ? "sound" : "video";
  auto fail = [&](const std::string& why) { return MediaError(path + ": " + why); };
  DecodedStream opened;
  opened.input = OpenInput(path);
  AVFormatContext* raw = opened.input.get();
  if (avformat_find_stream_info(raw, nullptr) < 0) throw fail("cannot be read");
  const AVCodec* decoder = nullptr;
  // Asking for the decoder as well makes FFmpeg pass over streams it has no decoder for.
  opened.stream = av_find_best_stream(raw, kind, -1, -1, &decoder, 0);
  if (opened.stream < 0 || !decoder) throw fail(std::string("holds no ") + name);
  opened.codec.reset(avcodec_alloc_context3(decoder));
  if (!opened.codec || avcodec_parameters_to_context(opened.codec.get(), raw->streams[opened.stream]->codecpar) < 0 ||
      avcodec_open2(opened.codec.get(), decoder, nullptr) < 0) {
    throw fail(std::string("its ") + name + " cannot be decoded");
  }
  return opened;
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace lumagrove::ffmpeg
