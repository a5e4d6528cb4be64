// SPDX-License-Identifier: GPL-3.0-or-later
// How every FFmpeg backend opens a package's media file (a file of its own:
// the show's video probe links it without FFmpeg's decoders).
extern "C" {
#include <libavutil/log.h>
}

#include "platform/ffmpeg/ffmpeg_handles.h"
#include "platform/media_formats.h"
#include "platform/media_player.h"

namespace lumagrove::ffmpeg {

Input OpenInput(const std::string& path) {
  av_log_set_level(AV_LOG_QUIET);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", kMediaProtocols, 0);
  av_dict_set(&options, "format_whitelist", kMediaContainers, 0);
  AVFormatContext* context = nullptr;
  // Named as a file, so that no part of the path is taken for a protocol.
  const std::string url = "file:" + path;
  const int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) throw MediaError(path + ": cannot be opened");
  return Input(context);
}

}  // namespace lumagrove::ffmpeg
