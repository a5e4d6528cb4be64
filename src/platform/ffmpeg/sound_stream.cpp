// A file's first sound stream decoded and resampled to interleaved stereo
// floats by FFmpeg's libraries.
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include "platform/media_player.h"
#include "platform/sound_file.h"

namespace lumagrove {
namespace {

// Longer sounds than this are cut: no melody or clip of a show runs for hours.
constexpr int64_t kLongestSoundSeconds = 3 * 3600;

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct SwrFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

class SoundDecoder {
 public:
  SoundDecoder(const std::string& path, int sampleRate) : path_(path), rate_(sampleRate) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) fail("cannot be opened");
    input_.reset(raw);
    if (avformat_find_stream_info(input_.get(), nullptr) < 0) fail("cannot be read");
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) fail("holds no sound");
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), input_->streams[stream_]->codecpar) < 0 ||
        avcodec_open2(codec_.get(), codec, nullptr) < 0) {
      fail("its sound cannot be decoded");
    }
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      const int channels = codec_->ch_layout.nb_channels;
      av_channel_layout_uninit(&codec_->ch_layout);
      av_channel_layout_default(&codec_->ch_layout, channels);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, rate_, &codec_->ch_layout, codec_->sample_fmt,
                            codec_->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      swr_free(&swr);
      fail("its sound cannot be resampled");
    }
    swr_.reset(swr);
  }

  StereoSamples decodeAll() {
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    while (!full() && av_read_frame(input_.get(), packet.get()) >= 0) {
      if (packet->stream_index == stream_ && avcodec_send_packet(codec_.get(), packet.get()) >= 0) {
        receive(frame.get());
      }
      av_packet_unref(packet.get());
    }
    avcodec_send_packet(codec_.get(), nullptr);
    receive(frame.get());
    convert(nullptr, 0);  // what the resampler still holds
    samples_.resize(std::min<std::size_t>(samples_.size(), maxSamples()));
    return std::move(samples_);
  }

 private:
  [[noreturn]] void fail(const char* why) { throw MediaError(path_ + ": " + why); }

  std::size_t maxSamples() const { return static_cast<std::size_t>(kLongestSoundSeconds * rate_ * 2); }
  bool full() const { return samples_.size() >= maxSamples(); }

  void receive(AVFrame* frame) {
    while (avcodec_receive_frame(codec_.get(), frame) >= 0) {
      convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame);
    }
  }

  void convert(const uint8_t** in, int count) {
    const int room = swr_get_out_samples(swr_.get(), count);
    if (room <= 0) return;
    const std::size_t at = samples_.size();
    samples_.resize(at + static_cast<std::size_t>(room) * 2);
    auto* out = reinterpret_cast<uint8_t*>(samples_.data() + at);
    const int made = swr_convert(swr_.get(), &out, room, in, count);
    samples_.resize(at + static_cast<std::size_t>(std::max(made, 0)) * 2);
  }

  std::string path_;
  int rate_;
  std::unique_ptr<AVFormatContext, InputCloser> input_;
  std::unique_ptr<AVCodecContext, CodecFreer> codec_;
  std::unique_ptr<SwrContext, SwrFreer> swr_;
  int stream_ = -1;
  StereoSamples samples_;
};

}  // namespace

StereoSamples DecodeSoundStream(const std::string& path, int sampleRate) {
  return SoundDecoder(path, sampleRate).decodeAll();
}

}  // namespace lumagrove
