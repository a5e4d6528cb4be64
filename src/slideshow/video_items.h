// SPDX-License-Identifier: GPL-3.0-or-later
// Video items: played by a video player inside a panel of their own, sized
// and placed by the item's size mode over the background and logo; the end
// of a video moves the show on at once, and the only item of a show plays
// round and round.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <string>

#include "base/geometry.h"
#include "platform/media_panel.h"
#include "platform/video_player.h"

namespace lumagrove {

// Where the panel of a movie of `native` size goes on a `screen` in size
// mode `mode`; the random modes draw from the program's generator. The
// panel is one pixel wider and higher than the movie.
QRect PlaceMediaPanel(int mode, const Rect& native, QSize screen);

class VideoItems {
 public:
  // `nextItemAtOnce` arms the show's timer to load the next item now.
  VideoItems(VideoPlayer& MPlay, MediaPanel& PanelDisplay, QSize screen, bool muteVideo, int itemCount,
             std::function<void()> nextItemAtOnce);

  // The picture size of the video in `path`, read before anything shows;
  // throws MediaError when it holds no video that can be read.
  QSize probe(const std::string& path);
  // Starts the video in `path` (the item's copied-out file), its panel
  // placed for its picture size `native` in size mode `mode`.
  void start(const std::string& path, int mode, QSize native);
  // The end of the play.
  void MPlayNotify(NotifyValue value);
  // Stops the video: the player closes, the panel hides, the file goes.
  void stop();

  bool VideoPlaying = false;

 private:
  void finish();

  VideoPlayer& MPlay;
  MediaPanel& PanelDisplay;
  QSize screen_;
  bool muteVideo_;
  int itemCount_;
  std::function<void()> nextItemAtOnce_;
  std::string path_;
};

}  // namespace lumagrove
