// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a video into a native window, scaled to fill it.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "platform/media_player.h"

namespace lumagrove {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;

  // The picture size `path` shows at, read before it plays; throws
  // MediaError when it holds no video that can be read.
  virtual QSize pictureSize(const std::string& path) = 0;
  // Plays `path` from its start into the native window `window`, scaled to
  // fill it; `repeat` plays it round and round without a break. A file that
  // cannot be played ends with a Failure notification.
  virtual void play(const std::string& path, unsigned long window, bool repeat) = 0;
  // Stops and releases the file; never notifies.
  virtual void close() = 0;
  virtual void setMuted(bool muted) = 0;

  // The end of a play, on the main thread.
  std::function<void(NotifyValue)> onEnd;
};

// The mpv backend, its sound sent as the media players' (AudioOutput).
std::unique_ptr<VideoPlayer> makeVideoPlayer();

// Where a video's pictures go when no native window can take them (a
// Wayland surface is no window another library can draw into).
class VideoFrames {
 public:
  virtual ~VideoFrames() = default;
  // The size the pictures are drawn at: the video fills it.
  virtual QSize frameSize() const = 0;
  // Each new picture, on the main thread.
  virtual void showFrame(const QImage& frame) = 0;
};

// The mpv backend drawing each picture in memory (its software renderer)
// and handing it to `frames`; `play` ignores its window.
std::unique_ptr<VideoPlayer> makeFrameVideoPlayer(VideoFrames& frames);

}  // namespace lumagrove
