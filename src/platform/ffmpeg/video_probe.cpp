// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/video_probe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <memory>

#include "platform/ffmpeg/ffmpeg_handles.h"
#include "platform/media_player.h"

namespace lumagrove {
namespace {

constexpr double kLargestVideoSide = 65536;

bool headersGiveAPictureSize(const AVFormatContext* input) {
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* stream = input->streams[i]->codecpar;
    if (stream->codec_type == AVMEDIA_TYPE_VIDEO && stream->width > 0 && stream->height > 0) return true;
  }
  return false;
}

}  // namespace

QSize ProbeVideoSize(const std::string& path) {
  ffmpeg::Input input = ffmpeg::OpenInput(path);
  // Most containers name the picture size in their headers; only the others
  // need the costlier look into the streams, which decodes a few frames.
  if (!headersGiveAPictureSize(input.get()) && avformat_find_stream_info(input.get(), nullptr) < 0) {
    throw MediaError(path + ": cannot be read");
  }
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) throw MediaError(path + ": holds no video");
  const AVCodecParameters* video = input->streams[stream]->codecpar;
  if (video->width <= 0 || video->height <= 0) throw MediaError(path + ": has no picture size");
  AVRational aspect = av_guess_sample_aspect_ratio(input.get(), input->streams[stream], nullptr);
  int width = video->width;
  if (aspect.num > 0 && aspect.den > 0) {
    // A stream may claim any ratio; one that makes no sensible width is ignored.
    const double stretched = static_cast<double>(video->width) * aspect.num / aspect.den;
    if (stretched >= 1 && stretched <= kLargestVideoSide) width = static_cast<int>(std::lround(stretched));
  }
  // A portrait clip stored on its side shows turned upright.
  const QSize shown(width, video->height);
  return ffmpeg::QuarterTurnsOf(*input->streams[stream]) % 2 ? shown.transposed() : shown;
}

}  // namespace lumagrove
