// SPDX-License-Identifier: GPL-3.0-or-later
// Flash items: played by the Flash player inside the media panel, sized and
// placed by the item's size mode over the background and logo. The player is
// asked every 100 ms whether the movie still plays; when it has ended the
// show moves on. The item's display time caps the movie, or, for the stored
// values below 0, the movie alone decides (-2: it is never left). An
// ActionScript 3 movie, whose end only its frame count and rate tell, shows
// for at least the display time setting with -1: many such movies animate
// far longer than their main timeline.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <string>

#include "platform/flash_player.h"
#include "platform/media_panel.h"
#include "slideshow/scheduler.h"

namespace lumagrove {

inline constexpr int kFlashPollMs = 100;
// A closed movie's panel stays until the player has taken the movie from it,
// or this long at most.
inline constexpr int kFlashClearWaitMs = 500;
inline constexpr int kFlashUntilEndSeconds = 86400;  // one day: in effect for the whole run

// Milliseconds of the system's steady clock.
int64_t SteadyMilliseconds();

// What the show needs of a movie before it plays.
struct FlashMovie {
  QSize frame;  // the frame size its panel is placed by
  bool actionScript3 = false;
};

class FlashItems {
 public:
  // `movieEnded` arms the show's timer to load the next item now.
  // `exitMouseMove`: the movie takes no input, so that the pointer ends the show.
  // `seconds`: the display time setting. `nowMs` tells the time (steady, in ms).
  FlashItems(FlashPlayer& FlashPlayer, MediaPanel& PanelDisplay, SlideTimer& FlashTimer, QSize screen,
             bool exitMouseMove, std::function<void()> movieEnded, int seconds = 5,
             std::function<int64_t()> nowMs = SteadyMilliseconds);
  ~FlashItems();
  FlashItems(const FlashItems&) = delete;
  FlashItems& operator=(const FlashItems&) = delete;

  // What the header of the movie in `path` says; throws SwfError when it
  // cannot be read.
  FlashMovie probe(const std::string& path) const;
  // Starts the movie in `path` (the item's copied-out file), its panel placed
  // for its frame size in size mode `mode`. Returns the item's display time
  // as the show keeps it from now on: `itemSeconds`, or one day for the
  // values below 0. `screen` is what the screen shows behind the panel.
  // Throws FlashError when there is no player.
  int start(const std::string& path, int mode, const FlashMovie& movie, int itemSeconds, const QImage& screen = {});
  void FlashTimerTimer();
  // Stops the movie; its panel is hidden once the player has taken the
  // movie from it (so that the next movie never first shows this one's last
  // frame), or after kFlashClearWaitMs.
  void CloseAndStopFlash();

  bool FlashShowing = false;

 private:
  FlashPlayer& player_;
  MediaPanel& PanelDisplay;
  SlideTimer& FlashTimer;
  QSize screen_;
  bool exitMouseMove_;
  std::function<void()> movieEnded_;
  int seconds_;
  std::function<int64_t()> nowMs_;
  int64_t leastUntilMs_ = 0;  // the movie is not left before
  bool hidePending_ = false;  // the panel waits for the closed movie to go from it

  void hidePanel();
};

}  // namespace lumagrove
