// SPDX-License-Identifier: GPL-3.0-or-later
// How every FFmpeg backend opens a package's media file and reads how its
// pictures turn (a file of its own: the show's video probe links it without
// FFmpeg's decoders).
extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include <cmath>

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

int QuarterTurnsOf(const AVStream& stream) {
  const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
  if (!matrix) return 0;
  const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
  if (std::isnan(counterClockwise)) return 0;
  const long quarters = std::lround(-counterClockwise / 90.0);
  return static_cast<int>(((quarters % 4) + 4) % 4);
}

}  // namespace lumagrove::ffmpeg
