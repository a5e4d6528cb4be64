// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/flash_items.h"

#include <chrono>

#include "flash/swf_header.h"
#include "slideshow/video_items.h"

namespace lumagrove {

// Plays one Flash movie at a time in a media panel and tells the show when it has ended. start
// places the panel, starts the player and sets the poll timer, whose ticks call movieEnded_ once
// the player has stopped and any least time is over. Closing uses the same timer: while
// hidePending_ is set, a tick hides the panel instead of polling, unless the player's onCleared
// has done so first.
int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

FlashItems::FlashItems(FlashPlayer& player, MediaPanel& panel, SlideTimer& timer, QSize screen, bool exitMouseMove,
                       std::function<void()> movieEnded, int seconds, std::function<int64_t()> nowMs)
    : player_(player),
      PanelDisplay(panel),
      FlashTimer(timer),
      screen_(screen),
      exitMouseMove_(exitMouseMove),
      movieEnded_(std::move(movieEnded)),
      seconds_(seconds > 0 ? seconds : 1),
      nowMs_(std::move(nowMs)) {
  player_.onCleared = [this] { hidePanel(); };
}

// The callback holds `this`, while the player is only referenced and may outlive this object.
FlashItems::~FlashItems() { player_.onCleared = nullptr; }

FlashMovie FlashItems::probe(const std::string& path) const {
  const SwfFrameSize frame = ReadSwfFrameSize(path);
  bool actionScript3 = false;
  try {
    actionScript3 = ReadSwfHeader(path).actionScript3;
  } catch (const SwfError&) {
    // Sized all the same; its player will say whether it plays.
  }
  return {{frame.width, frame.height}, actionScript3};
}

int FlashItems::start(const std::string& path, int mode, const FlashMovie& movie, int itemSeconds,
                      const QImage& screen) {
  hidePending_ = false;  // a panel still mapped stays for this movie
  player_.stop();
  const QSize frame = movie.frame;
  // With seconds_ 5 and the clock at 20000, such a movie is not reported as ended before 25000; 0
  // sets no least time.
  leastUntilMs_ = itemSeconds == -1 && movie.actionScript3 ? nowMs_() + int64_t{seconds_} * 1000 : 0;
  const QRect area = PlaceMediaPanel(mode, Rect{0, 0, frame.width(), frame.height()}, screen_);
  PanelDisplay.place(area);
  const QColor behind = screen.valid(area.center()) ? screen.pixelColor(area.center()) : QColor(Qt::black);
  player_.play(path, area.size(), !exitMouseMove_, behind);
  PanelDisplay.show();
  FlashShowing = true;
  if (itemSeconds != -2) {
    FlashTimer.setInterval(kFlashPollMs);
    FlashTimer.start();
  }
  return itemSeconds < 0 ? kFlashUntilEndSeconds : itemSeconds;
}

void FlashItems::FlashTimerTimer() {
  if (hidePending_) {
    hidePanel();  // the player never said the movie had gone: hidden all the same
    return;
  }
  if (FlashShowing && !player_.isPlaying() && nowMs_() >= leastUntilMs_) movieEnded_();
}

void FlashItems::CloseAndStopFlash() {
  // Flag and wait are set before player_.stop(), so an onCleared raised from within it already
  // finds the hide pending. A second call during the wait takes neither branch and does not
  // prolong it.
  if (FlashShowing) {
    FlashShowing = false;
    hidePending_ = true;
    FlashTimer.setInterval(kFlashClearWaitMs);
    FlashTimer.start();
  } else if (!hidePending_) {
    PanelDisplay.hide();
    FlashTimer.stop();
  }
  player_.stop();
}

void FlashItems::hidePanel() {
  if (!hidePending_) return;
  hidePending_ = false;
  PanelDisplay.hide();
  FlashTimer.stop();
}

}  // namespace lumagrove
