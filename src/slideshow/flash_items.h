// Flash items: played by the Flash player inside the media panel, sized and
// placed by the item's size mode over the background and logo. The player is
// asked every 100 ms whether the movie still plays; when it has ended the
// show moves on. The item's display time caps the movie, or, for the stored
// values below 0, the movie alone decides (-2: it is never left).
#pragma once

#include <QSize>
#include <functional>
#include <string>

#include "platform/flash_player.h"
#include "platform/media_panel.h"
#include "slideshow/scheduler.h"

namespace lumagrove {

inline constexpr int kFlashPollMs = 100;
inline constexpr int kFlashUntilEndSeconds = 86400;  // one day: in effect for the whole run

class FlashItems {
 public:
  // `movieEnded` arms the show's timer to load the next item now.
  // `exitMouseMove`: the movie takes no input, so that the pointer ends the show.
  FlashItems(FlashPlayer& FlashPlayer, MediaPanel& PanelDisplay, SlideTimer& FlashTimer, QSize screen,
             bool exitMouseMove, std::function<void()> movieEnded);

  // The frame size the movie in `path` is placed by; throws SwfError when
  // its header cannot be read.
  QSize probe(const std::string& path) const;
  // Starts the movie in `path` (the item's copied-out file), its panel placed
  // for its frame size `frame` in size mode `mode`. Returns the item's
  // display time as the show keeps it from now on: `itemSeconds`, or one day
  // for the values below 0. Throws FlashError when there is no player.
  int start(const std::string& path, int mode, QSize frame, int itemSeconds);
  void FlashTimerTimer();
  void CloseAndStopFlash();

  bool FlashShowing = false;

 private:
  FlashPlayer& player_;
  MediaPanel& PanelDisplay;
  SlideTimer& FlashTimer;
  QSize screen_;
  bool exitMouseMove_;
  std::function<void()> movieEnded_;
};

}  // namespace lumagrove
