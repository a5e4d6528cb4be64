// SPDX-License-Identifier: GPL-3.0-or-later
// A file's first sound stream decoded and resampled to interleaved stereo
// floats by FFmpeg's libraries.
#include <algorithm>
#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/ffmpeg/ffmpeg_handles.h"
#include "platform/media_player.h"
#include "platform/sound_file.h"

namespace lumagrove {
namespace {

// Longer sounds are cut here: a whole decoded sound is held in memory
// (15 minutes of 48 kHz stereo floats are 346 MB).
constexpr int64_t kLongestSoundSeconds = 15 * 60;

struct SwrFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};

// Decodes one file in a single pass: packets go to the decoder, its frames through the resampler,
// and the result onto the end of samples_.
class SoundDecoder {
 public:
  SoundDecoder(const std::string& path, int sampleRate)
      : path_(path), rate_(sampleRate), opened_(ffmpeg::OpenDecodedStream(path, AVMEDIA_TYPE_AUDIO)) {
    AVCodecContext* codec = opened_.codec.get();
    // Some files give a number of channels without saying which they are. The resampler needs a
    // layout, so the usual one for that number is taken: stereo for 2. The number is read first
    // because uninit clears it.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      const int channels = codec->ch_layout.nb_channels;
      av_channel_layout_uninit(&codec->ch_layout);
      av_channel_layout_default(&codec->ch_layout, channels);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, rate_, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      swr_free(&swr);
      fail("its sound cannot be resampled");
    }
    swr_.reset(swr);
  }

  StereoSamples decodeAll() {
    ffmpeg::Packet packet(av_packet_alloc());
    ffmpeg::Frame frame(av_frame_alloc());
    if (!packet || !frame) throw MediaError("out of memory");
    while (!full() && av_read_frame(opened_.input.get(), packet.get()) >= 0) {
      // A packet the decoder refuses is skipped, so one damaged place does not end the sound.
      if (packet->stream_index == opened_.stream && avcodec_send_packet(opened_.codec.get(), packet.get()) >= 0) {
        receive(frame.get());
      }
      av_packet_unref(packet.get());
    }
    // The null packet makes the decoder give out the frames it still holds.
    avcodec_send_packet(opened_.codec.get(), nullptr);
    receive(frame.get());
    convert(nullptr, 0);  // what the resampler still holds
    samples_.resize(std::min<std::size_t>(samples_.size(), maxSamples()));
    // Moves the samples out, so a decoder serves for one call.
    return std::move(samples_);
  }

 private:
  [[noreturn]] void fail(const char* why) { throw MediaError(path_ + ": " + why); }

  // Counts floats, not pairs: 86,400,000 at 48000 Hz. The seconds are 64-bit, which keeps the
  // product from overflowing an int.
  std::size_t maxSamples() const { return static_cast<std::size_t>(kLongestSoundSeconds * rate_ * 2); }
  bool full() const { return samples_.size() >= maxSamples(); }

  void receive(AVFrame* frame) {
    while (avcodec_receive_frame(opened_.codec.get(), frame) >= 0) {
      convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame);
    }
  }

  // Makes room for the resampler's upper estimate, cut to what the limit leaves, then shrinks to
  // what was really made. Null input with a count of 0 flushes the resampler.
  void convert(const uint8_t** in, int count) {
    const int64_t left = static_cast<int64_t>(maxSamples() - std::min(maxSamples(), samples_.size())) / 2;
    const int room = static_cast<int>(std::min<int64_t>(swr_get_out_samples(swr_.get(), count), left));
    if (room <= 0) return;
    const std::size_t at = samples_.size();
    samples_.resize(at + static_cast<std::size_t>(room) * 2);
    auto* out = reinterpret_cast<uint8_t*>(samples_.data() + at);
    const int made = swr_convert(swr_.get(), &out, room, in, count);
    // A negative result is an error and counts as nothing made.
    samples_.resize(at + static_cast<std::size_t>(std::max(made, 0)) * 2);
  }

  std::string path_;
  int rate_;
  ffmpeg::DecodedStream opened_;
  std::unique_ptr<SwrContext, SwrFreer> swr_;
  StereoSamples samples_;
};

}  // namespace

StereoSamples DecodeSoundStream(const std::string& path, int sampleRate) {
  return SoundDecoder(path, sampleRate).decodeAll();
}

}  // namespace lumagrove
