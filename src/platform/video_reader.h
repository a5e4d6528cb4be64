// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a video file one after another, each with its time, scaled
// to a size asked for: video items in a show rendered offline.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

namespace lumagrove {

class VideoReader {
 public:
  // Throws MediaError when the file holds no video that can be decoded.
  explicit VideoReader(const std::string& path);
  ~VideoReader();
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  // The next picture, scaled to `size` (Format_ARGB32, opaque), and when it
  // shows, in microseconds from the first picture. False after the last.
  bool next(QSize size, QImage& picture, int64_t& timeUs);
  // How long the last picture read stays, in microseconds.
  int64_t frameDurationUs() const;
  // Back to the first picture.
  void rewind();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lumagrove
