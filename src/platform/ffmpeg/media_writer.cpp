// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}
#include <libyuv/convert_from_argb.h>

#include <algorithm>
#include <cstring>

#include "platform/ffmpeg/ffmpeg_handles.h"
#include "platform/media_player.h"

namespace lumagrove {
namespace {

using ffmpeg::Codec;
using ffmpeg::ErrorText;
using ffmpeg::Frame;

// How each container is written: its muxer, its codecs and their defaults.
struct ContainerRow {
  VideoContainer container;
  const char* muxer;
  const char* videoEncoder;
  // Taken when the settings give a negative crf.
  int defaultCrf;
  int highestCrf;
  const char* soundEncoder;
  int soundBitRate;
};

// The first row is also what rowOf falls back on, so it must stay a complete one.
constexpr ContainerRow kContainers[] = {
    {VideoContainer::Mp4, "mp4", "libx264", 23, 51, "aac", 160000},
    {VideoContainer::WebM, "webm", "libvpx-vp9", 32, 63, "libopus", 128000},
};

const ContainerRow& rowOf(VideoContainer container) {
  for (const auto& row : kContainers) {
    if (row.container == container) return row;
  }
  return kContainers[0];
}

// libx264's presets, fastest first, with the libvpx deadline and cpu-used
// that come nearest in speed.
struct PresetRow {
  // Both the name a caller's setting must match and the value handed to libx264 unchanged.
  const char* name;
  const char* vpxDeadline;
  int vpxCpuUsed;
};

// WriterPresets lists the names in this order.
constexpr PresetRow kPresets[] = {
    {"ultrafast", "realtime", 8}, {"superfast", "realtime", 7}, {"veryfast", "realtime", 6},
    {"faster", "realtime", 5},    {"fast", "good", 4},          {"medium", "good", 3},
    {"slow", "good", 2},          {"slower", "good", 1},        {"veryslow", "good", 0},
};

// An unknown name throws for WebM too, where just the two libvpx columns are used.
const PresetRow& presetOf(const std::string& name) {
  for (const auto& row : kPresets) {
    if (name == row.name) return row;
  }
  throw MediaError("unknown preset " + name);
}

}  // namespace

// The list is built from kPresets on the first call, so a new row there appears here by itself.
const std::vector<std::string>& WriterPresets() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& row : kPresets) all.push_back(row.name);
    return all;
  }();
  return names;
}

int HighestCrf(VideoContainer container) { return rowOf(container).highestCrf; }

// Everything one output file needs. The constructor fills it, pictures and sound go through send()
// and drain() into the muxer, and finish() flushes the encoders in the same way.
struct MediaWriter::State {
  WriterSettings settings;
  // Owned here and freed by the destructor, since it is a plain pointer.
  AVFormatContext* output = nullptr;
  Codec video, sound;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  // Null until the first picture arrives, which tells repeatPicture that there is nothing to
  // repeat.
  Frame picture;  // the last picture converted
  Frame soundFrame{av_frame_alloc()};
  ffmpeg::Packet packet{av_packet_alloc()};
  // Time stamp of the next picture, counted in pictures: at 25 a second, number 50 is shown at 2
  // s.
  int64_t nextPicture = 0;
  // The same for sound, counted in samples per channel: at 48000 Hz, 24000 is half a second.
  int64_t nextSample = 0;
  std::vector<float> pendingSound;  // interleaved, less than one codec frame
  bool headerWritten = false;
  bool finished = false;

  // Also runs when the constructor throws, since state_ is already built by then. The file is
  // closed first because avformat_free_context does not close it. No trailer is written here; that
  // takes finish().
  ~State() {
    if (output) {
      if (output->pb) avio_closep(&output->pb);
      avformat_free_context(output);
    }
  }

  [[noreturn]] void fail(const std::string& why) const { throw MediaError(settings.path + ": " + why); }

  // Needs `output` allocated already, as the muxer's flags decide one of the codec's. Whatever is
  // set on the codec has to be set before avcodec_open2.
  Codec openVideo(const ContainerRow& row) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(row.videoEncoder);
    if (!encoder) throw MediaError(std::string("this FFmpeg has no ") + row.videoEncoder + " encoder");
    Codec codec(avcodec_alloc_context3(encoder));
    if (!codec) throw MediaError("out of memory");
    codec->width = settings.size.width();
    codec->height = settings.size.height();
    codec->time_base = AVRational{1, settings.fps};
    codec->framerate = AVRational{settings.fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most ten seconds between key frames: 250 pictures at 25 a second.
    codec->gop_size = 10 * settings.fps;
    // The pictures are converted with the BT.601 matrix into limited range.
    codec->colorspace = AVCOL_SPC_SMPTE170M;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->thread_count = 0;
    // Such containers keep the codec's headers once in the file's own header instead of in the
    // stream.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const PresetRow& preset = presetOf(settings.preset);
    // 0 is a valid quality, so a negative value alone stands for the default.
    const int crf = settings.crf >= 0 ? settings.crf : row.defaultCrf;
    AVDictionary* raw = nullptr;
    av_dict_set_int(&raw, "crf", crf, 0);
    if (settings.container == VideoContainer::Mp4) {
      av_dict_set(&raw, "preset", preset.name, 0);
    } else {
      codec->bit_rate = 0;  // quality alone decides
      av_dict_set(&raw, "deadline", preset.vpxDeadline, 0);
      av_dict_set_int(&raw, "cpu-used", preset.vpxCpuUsed, 0);
      av_dict_set_int(&raw, "row-mt", 1, 0);
      // A power of two: 2 asks for up to 4 tile columns.
      av_dict_set_int(&raw, "tile-columns", 2, 0);
      // Replaces the 0 set above, which leaves the number of threads to the encoder.
      codec->thread_count = 2;
    }
    // The call leaves in `raw` the options it did not use, so the dictionary is freed whether
    // opening worked or not.
    const int opened = avcodec_open2(codec.get(), encoder, &raw);
    av_dict_free(&raw);
    if (opened < 0) throw MediaError(std::string(row.videoEncoder) + " cannot start: " + ErrorText(opened));
    return codec;
  }

  Codec openSound(const ContainerRow& row) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(row.soundEncoder);
    if (!encoder) throw MediaError(std::string("this FFmpeg has no ") + row.soundEncoder + " encoder");
    Codec codec(avcodec_alloc_context3(encoder));
    if (!codec) throw MediaError("out of memory");
    // Takes the encoder's first float format, planar or interleaved, the two that sendSoundFrame
    // can fill. An encoder that lists no formats ends in the error below.
    codec->sample_fmt = AV_SAMPLE_FMT_NONE;
    for (const AVSampleFormat* format = encoder->sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format) {
      if (*format == AV_SAMPLE_FMT_FLTP || *format == AV_SAMPLE_FMT_FLT) {
        codec->sample_fmt = *format;
        break;
      }
    }
    if (codec->sample_fmt == AV_SAMPLE_FMT_NONE) throw MediaError(std::string(row.soundEncoder) + " takes no float samples");
    codec->sample_rate = settings.sampleRate;
    codec->time_base = AVRational{1, settings.sampleRate};
    // Two channels, as the interleaved pairs given to writeSound.
    av_channel_layout_default(&codec->ch_layout, 2);
    codec->bit_rate = row.soundBitRate;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(codec.get(), encoder, nullptr);
    if (opened < 0) throw MediaError(std::string(row.soundEncoder) + " cannot start: " + ErrorText(opened));
    return codec;
  }

  // Takes an opened codec, because opening fills in the headers that are copied to the stream
  // here.
  AVStream* addStream(const AVCodecContext& codec) {
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, &codec) < 0) throw MediaError("out of memory");
    // A proposal: avformat_write_header may choose another time base, which is why drain()
    // rescales.
    stream->time_base = codec.time_base;
    return stream;
  }

  // Every packet `codec` has ready goes into the file.
  void drain(AVCodecContext& codec, AVStream& stream) {
    for (;;) {
      const int received = avcodec_receive_packet(&codec, packet.get());
      // EAGAIN means the encoder wants more input first, EOF that it has been flushed empty;
      // neither is a failure.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      if (received < 0) fail("encoding failed: " + ErrorText(received));
      // From the codec's units to the muxer's: with 1/25 and 1/12800, time stamp 3 becomes 1536.
      av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
      packet->stream_index = stream.index;
      // The muxer takes over the packet's data and leaves the packet blank for the next round, so
      // it needs no unref. It may hold packets back to put sound and pictures in order of time.
      const int written = av_interleaved_write_frame(output, packet.get());
      if (written < 0) fail("cannot be written: " + ErrorText(written));
    }
  }

  // A null frame tells the encoder that no more input follows. Draining after each frame leaves
  // the encoder ready to accept the next one.
  void send(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
    const int sent = avcodec_send_frame(&codec, frame);
    if (sent < 0 && sent != AVERROR_EOF) fail("encoding failed: " + ErrorText(sent));
    drain(codec, stream);
  }

  // `count` is in samples per channel, so `samples` holds twice as many floats.
  void sendSoundFrame(const float* samples, int count) {
    AVFrame* frame = soundFrame.get();
    // Lets go of the buffer sent before, which the encoder may still be holding, and resets the
    // fields, so all of them are set again below.
    av_frame_unref(frame);
    frame->nb_samples = count;
    frame->format = sound->sample_fmt;
    frame->sample_rate = sound->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &sound->ch_layout);
    if (av_frame_get_buffer(frame, 0) < 0) throw MediaError("out of memory");
    // Interleaved samples are copied as they are. Planar ones are split: L0 R0 L1 R1 becomes L0 L1
    // in one plane and R0 R1 in the other.
    if (sound->sample_fmt == AV_SAMPLE_FMT_FLT) {
      std::memcpy(frame->data[0], samples, sizeof(float) * 2 * static_cast<std::size_t>(count));
    } else {
      auto* left = reinterpret_cast<float*>(frame->data[0]);
      auto* right = reinterpret_cast<float*>(frame->data[1]);
      for (int i = 0; i < count; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    }
    frame->pts = nextSample;
    nextSample += count;
    send(*sound, *soundStream, frame);
  }
};

// The order matters: the muxer comes first because the encoders read its flags, and the streams
// must exist before the header is written. The file is opened after the encoders have started, so
// settings they refuse do not empty a file already at that path.
MediaWriter::MediaWriter(const WriterSettings& settings) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.settings = settings;
  av_log_set_level(AV_LOG_QUIET);
  const ContainerRow& row = rowOf(settings.container);
  if (avformat_alloc_output_context2(&s.output, nullptr, row.muxer, settings.path.c_str()) < 0 || !s.output) {
    throw MediaError(std::string("this FFmpeg cannot write ") + row.muxer + " files");
  }
  s.video = s.openVideo(row);
  s.videoStream = s.addStream(*s.video);
  s.videoStream->avg_frame_rate = AVRational{settings.fps, 1};
  // Without sound the codec stays null, and writeSound, finish and soundCodecName go by that.
  if (settings.sound) {
    s.sound = s.openSound(row);
    s.soundStream = s.addStream(*s.sound);
  }
  const int opened = avio_open(&s.output->pb, settings.path.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) s.fail("cannot be written: " + ErrorText(opened));
  if (!settings.title.empty()) av_dict_set(&s.output->metadata, "title", settings.title.c_str(), 0);
  AVDictionary* options = nullptr;
  // The index at the front: players on the web start before the whole file is there.
  if (settings.container == VideoContainer::Mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(s.output, &options);
  av_dict_free(&options);
  if (header < 0) s.fail("cannot be written: " + ErrorText(header));
  s.headerWritten = true;
}

// Defined here, where State is complete, as its unique_ptr needs for deleting it.
MediaWriter::~MediaWriter() = default;

// Shows `picture` for `count` frames. With a count of 0 or less it returns before converting, so
// repeatPicture goes on with the picture before.
void MediaWriter::writePicture(const QImage& picture, int64_t count) {
  State& s = *state_;
  if (count <= 0) return;
  const QSize size = s.settings.size;
  // One frame is allocated for the first picture and used again for later ones.
  if (!s.picture) {
    s.picture.reset(av_frame_alloc());
    if (!s.picture) throw MediaError("out of memory");
    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = size.width();
    s.picture->height = size.height();
    if (av_frame_get_buffer(s.picture.get(), 0) < 0) throw MediaError("out of memory");
  }
  // The encoder may still hold the picture before: then a new buffer.
  if (av_frame_make_writable(s.picture.get()) < 0) throw MediaError("out of memory");
  // libyuv is given no size for the source buffer and would read past a smaller picture.
  if (picture.size() != size || picture.format() != QImage::Format_ARGB32) {
    s.fail("a picture of the wrong size or format was given");
  }
  // libyuv's "ARGB" is Format_ARGB32's byte order; it converts with the
  // BT.601 matrix into limited range, as the stream is tagged.
  libyuv::ARGBToI420(picture.constBits(), static_cast<int>(picture.bytesPerLine()), s.picture->data[0],
                     s.picture->linesize[0], s.picture->data[1], s.picture->linesize[1], s.picture->data[2],
                     s.picture->linesize[2], size.width(), size.height());
  repeatPicture(count);
}

// Encodes the converted picture again without another conversion. With nextPicture at 10, a count
// of 3 sends time stamps 10, 11 and 12 and leaves 13.
void MediaWriter::repeatPicture(int64_t count) {
  State& s = *state_;
  if (!s.picture) return;
  for (int64_t i = 0; i < count; ++i) {
    s.picture->pts = s.nextPicture++;
    s.send(*s.video, *s.videoStream, s.picture.get());
  }
}

// `frames` counts left and right pairs. Encoders want frames of a fixed size, so what does not
// fill one waits in pendingSound for the next call or for finish().
void MediaWriter::writeSound(const float* samples, int64_t frames) {
  State& s = *state_;
  if (!s.sound || frames <= 0) return;
  s.pendingSound.insert(s.pendingSound.end(), samples, samples + 2 * frames);
  // A frame_size of 0 means the encoder takes any length.
  const int frameSize = s.sound->frame_size > 0 ? s.sound->frame_size : 1024;
  std::size_t used = 0;
  // With a frame size of 1024, 1400 floats pending and 1400 more make 2800: one frame takes 2048
  // and 752 stay.
  while (s.pendingSound.size() - used >= 2 * static_cast<std::size_t>(frameSize)) {
    s.sendSoundFrame(s.pendingSound.data() + used, frameSize);
    used += 2 * static_cast<std::size_t>(frameSize);
  }
  // Removed once after the loop, so the rest is not moved for each frame sent.
  s.pendingSound.erase(s.pendingSound.begin(), s.pendingSound.begin() + static_cast<std::ptrdiff_t>(used));
}

// Both encoders must be flushed before the trailer. The flag is set first, so a second call does
// nothing, even after a failed one.
void MediaWriter::finish() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  if (s.sound) {
    // The last frame may be shorter than the codec's frame size.
    if (!s.pendingSound.empty()) s.sendSoundFrame(s.pendingSound.data(), static_cast<int>(s.pendingSound.size() / 2));
    s.pendingSound.clear();
    s.send(*s.sound, *s.soundStream, nullptr);
  }
  s.send(*s.video, *s.videoStream, nullptr);
  // Also writes out the packets the muxer still held back for ordering.
  const int trailer = av_write_trailer(s.output);
  if (trailer < 0) s.fail("cannot be completed: " + ErrorText(trailer));
  // Closed here instead of in the destructor so that a late write error is reported. The call
  // clears the pointer, so the destructor does not close it again.
  const int closed = avio_closep(&s.output->pb);
  if (closed < 0) s.fail("cannot be completed: " + ErrorText(closed));
}

// The encoder's name, such as "libx264", not that of the format.
std::string MediaWriter::videoCodecName() const { return state_->video->codec->name; }

std::string MediaWriter::soundCodecName() const { return state_->sound ? state_->sound->codec->name : ""; }

}  // namespace lumagrove
