// SPDX-License-Identifier: GPL-3.0-or-later
// A video file written by FFmpeg's libraries: pictures encoded as H.264 (in
// MP4, with AAC sound) or VP9 (in WebM, with Opus sound) at a constant frame
// rate, and a stereo sound track.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumagrove {

enum class VideoContainer { Mp4, WebM };

struct WriterSettings {
  std::string path;  // written under this very name
  VideoContainer container = VideoContainer::Mp4;
  QSize size{1920, 1080};
  int fps = 30;
  int crf = -1;                      // -1: the codec's usual quality
  std::string preset = "veryfast";   // one of WriterPresets()
  bool sound = true;
  int sampleRate = 48000;
  std::string title;  // the file's title in its metadata; none when empty
};

// The speed presets, from fastest to smallest file (libx264's names; VP9
// takes the nearest speed of its own).
const std::vector<std::string>& WriterPresets();
// The quality range of `container`'s video codec.
int HighestCrf(VideoContainer container);

class MediaWriter {
 public:
  // Opens the file and the encoders; throws MediaError when an encoder is
  // missing or the file cannot be written.
  explicit MediaWriter(const WriterSettings& settings);
  ~MediaWriter();
  MediaWriter(const MediaWriter&) = delete;
  MediaWriter& operator=(const MediaWriter&) = delete;

  // The next `count` frames show `picture` (Format_ARGB32, the settings'
  // size). It is converted once, however many frames show it.
  void writePicture(const QImage& picture, int64_t count);
  // `count` more frames of the picture written last.
  void repeatPicture(int64_t count);
  // Interleaved stereo samples at the settings' rate, following the ones before.
  void writeSound(const float* samples, int64_t frames);
  // Ends both streams and completes the file. Throws MediaError when it
  // cannot be written.
  void finish();

  std::string videoCodecName() const;
  std::string soundCodecName() const;  // empty without sound

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lumagrove
