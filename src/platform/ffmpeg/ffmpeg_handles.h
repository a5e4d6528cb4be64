// SPDX-License-Identifier: GPL-3.0-or-later
// FFmpeg's objects owned by smart pointers, and a file opened with the
// decoder of its best stream of one kind: what every FFmpeg backend shares.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

namespace lumagrove::ffmpeg {

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// A package's media file opened for reading, its headers read: through the
// file protocol alone and only as one of the containers of media_formats.h,
// so that nothing outside the file is ever opened. Throws MediaError naming
// `path` when it cannot be.
Input OpenInput(const std::string& path);

// A file, its best stream of `kind` and that stream's decoder, opened.
struct DecodedStream {
  Input input;
  Codec codec;
  int stream = -1;
};

// Throws MediaError naming `path` when the file cannot be read, has no such
// stream, or its decoder cannot be opened.
DecodedStream OpenDecodedStream(const std::string& path, AVMediaType kind);

// How many quarter turns clockwise (0 to 3) a stream's pictures turn to
// stand upright: the rotation of its display matrix (a phone's portrait
// clip), to the nearest quarter; 0 without one.
int QuarterTurnsOf(const AVStream& stream);

// FFmpeg's text for an error code.
std::string ErrorText(int code);

}  // namespace lumagrove::ffmpeg
