// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/video_reader.h"

#include <libyuv/convert_argb.h>

#include <QTransform>

#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/ffmpeg/ffmpeg_handles.h"
#include "platform/media_player.h"

namespace lumagrove {
namespace {

constexpr int64_t kDefaultFrameUs = 40000;  // 25 pictures a second

struct SwsFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

}  // namespace

namespace {

enum class Matrix { Bt601, Bt709, Bt2020 };

// The clip's colour matrix; one it does not name is guessed as players
// guess it (mpv, which plays it in the show): BT.709 for HD sizes, BT.601
// below.
Matrix matrixOf(const AVFrame& decoded) {
  switch (decoded.colorspace) {
    case AVCOL_SPC_BT709: return Matrix::Bt709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return Matrix::Bt2020;
    case AVCOL_SPC_UNSPECIFIED: return decoded.width >= 1280 || decoded.height > 576 ? Matrix::Bt709 : Matrix::Bt601;
    default: return Matrix::Bt601;
  }
}

bool fullRange(const AVFrame& decoded) {
  return decoded.color_range == AVCOL_RANGE_JPEG || decoded.format == AV_PIX_FMT_YUVJ420P;
}

// libyuv's constants for the clip's matrix and range.
const libyuv::YuvConstants& yuvConstantsOf(const AVFrame& decoded) {
  const bool full = fullRange(decoded);
  switch (matrixOf(decoded)) {
    case Matrix::Bt709: return full ? libyuv::kYuvF709Constants : libyuv::kYuvH709Constants;
    case Matrix::Bt2020: return full ? libyuv::kYuvV2020Constants : libyuv::kYuv2020Constants;
    case Matrix::Bt601: break;
  }
  return full ? libyuv::kYuvJPEGConstants : libyuv::kYuvI601Constants;
}

// The scaler's coefficients for the clip's matrix.
const int* scalerCoefficientsOf(const AVFrame& decoded) {
  switch (matrixOf(decoded)) {
    case Matrix::Bt709: return sws_getCoefficients(SWS_CS_ITU709);
    case Matrix::Bt2020: return sws_getCoefficients(SWS_CS_BT2020);
    case Matrix::Bt601: break;
  }
  return sws_getCoefficients(SWS_CS_ITU601);
}

}  // namespace

struct VideoReader::State {
  std::string path;
  ffmpeg::DecodedStream opened;
  AVFormatContext* input = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  ffmpeg::Frame frame{av_frame_alloc()};
  ffmpeg::Packet packet{av_packet_alloc()};
  std::unique_ptr<SwsContext, SwsFreer> scaler;

  // Any other picture through the scaler.
  void scale(const AVFrame& decoded, QImage& picture) {
    scaler.reset(sws_getCachedContext(scaler.release(), decoded.width, decoded.height,
                                      static_cast<AVPixelFormat>(decoded.format), picture.width(), picture.height(),
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) fail("its pictures cannot be scaled");
    // The clip's matrix and range; the output is full-range RGB.
    sws_setColorspaceDetails(scaler.get(), scalerCoefficientsOf(decoded), fullRange(decoded) ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    uint8_t* planes[1] = {picture.bits()};
    const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(scaler.get(), decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
    // BGRA from the scaler is ARGB32 in memory on little-endian machines;
    // the alpha of a video picture is opaque.
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
  }
  AVRational timeBase{1, 1000000};
  int64_t firstPts = AV_NOPTS_VALUE;
  int64_t lastUs = -1;
  int64_t durationUs = kDefaultFrameUs;
  int quarterTurns = 0;  // clockwise, to stand upright
  QImage stored;         // a turned clip's picture before it is turned
  bool draining = false;

  [[noreturn]] void fail(const char* why) const { throw MediaError(path + ": " + why); }

  // The next decoded frame into `frame`; false at the end.
  bool decode() {
    for (;;) {
      const int received = avcodec_receive_frame(codec, frame.get());
      if (received >= 0) return true;
      if (received != AVERROR(EAGAIN) || draining) return false;
      if (av_read_frame(input, packet.get()) < 0) {
        draining = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet.get());
      av_packet_unref(packet.get());
    }
  }

  int64_t timeOf(const AVFrame& decoded) {
    int64_t pts = decoded.best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return lastUs < 0 ? 0 : lastUs + durationUs;
    if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
    return av_rescale_q(pts - firstPts, timeBase, AVRational{1, 1000000});
  }
};

VideoReader::VideoReader(const std::string& path) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.path = path;
  s.opened = ffmpeg::OpenDecodedStream(path, AVMEDIA_TYPE_VIDEO);
  s.input = s.opened.input.get();
  s.codec = s.opened.codec.get();
  s.stream = s.opened.stream;
  AVStream* stream = s.input->streams[s.stream];
  s.timeBase = stream->time_base;
  const AVRational rate = av_guess_frame_rate(s.input, stream, nullptr);
  if (rate.num > 0 && rate.den > 0) s.durationUs = av_rescale(1000000, rate.den, rate.num);
  s.quarterTurns = ffmpeg::QuarterTurnsOf(*stream);
  if (!s.frame || !s.packet) throw MediaError("out of memory");
}

VideoReader::~VideoReader() = default;

namespace {

// The most common case: 4:2:0 pictures wanted at their own size, or one
// pixel wider or higher (a media panel is one pixel larger than its clip).
bool convertsUnscaled(const AVFrame& decoded, QSize size) {
  const int extraWidth = size.width() - decoded.width, extraHeight = size.height() - decoded.height;
  return decoded.format == AV_PIX_FMT_YUV420P && (extraWidth == 0 || extraWidth == 1) &&
         (extraHeight == 0 || extraHeight == 1);
}

// One pass of libyuv's conversion with the clip's matrix and range, which
// writes opaque pixels; a column or row more than the clip
// repeats its last one, where the scaler would spread that one pixel over
// the whole picture.
void convertUnscaled(const AVFrame& decoded, QImage& picture) {
  libyuv::I420ToARGBMatrix(decoded.data[0], decoded.linesize[0], decoded.data[1], decoded.linesize[1],
                           decoded.data[2], decoded.linesize[2], picture.bits(),
                           static_cast<int>(picture.bytesPerLine()), &yuvConstantsOf(decoded), decoded.width,
                           decoded.height);
  if (picture.width() > decoded.width) {
    for (int y = 0; y < decoded.height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      row[decoded.width] = row[decoded.width - 1];
    }
  }
  if (picture.height() > decoded.height) {
    std::memcpy(picture.scanLine(decoded.height), picture.constScanLine(decoded.height - 1),
                static_cast<std::size_t>(picture.bytesPerLine()));
  }
}

}  // namespace

bool VideoReader::next(QSize size, QImage& picture, int64_t& timeUs) {
  State& s = *state_;
  if (size.isEmpty() || !s.decode()) return false;
  const AVFrame& decoded = *s.frame;
  timeUs = std::max(s.timeOf(decoded), s.lastUs + 1);
  s.lastUs = timeUs;
  // A clip stored on its side is converted as stored, then turned upright.
  const QSize storedSize = s.quarterTurns % 2 ? size.transposed() : size;
  QImage& target = s.quarterTurns ? s.stored : picture;
  if (target.size() != storedSize || target.format() != QImage::Format_ARGB32) {
    target = QImage(storedSize, QImage::Format_ARGB32);
  }
  if (convertsUnscaled(decoded, storedSize)) {
    convertUnscaled(decoded, target);
  } else {
    s.scale(decoded, target);
  }
  if (s.quarterTurns) picture = s.stored.transformed(QTransform().rotate(90.0 * s.quarterTurns));
  av_frame_unref(s.frame.get());
  return true;
}

int64_t VideoReader::frameDurationUs() const { return state_->durationUs; }

void VideoReader::rewind() {
  State& s = *state_;
  const int64_t start = s.input->streams[s.stream]->start_time;
  av_seek_frame(s.input, s.stream, start == AV_NOPTS_VALUE ? 0 : start, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(s.codec);
  s.draining = false;
  s.firstPts = AV_NOPTS_VALUE;
  s.lastUs = -1;
}

}  // namespace lumagrove
