#include "slideshow/flash_items.h"

#include "flash/swf_header.h"
#include "slideshow/video_items.h"

namespace lumagrove {

FlashItems::FlashItems(FlashPlayer& player, MediaPanel& panel, SlideTimer& timer, QSize screen, bool exitMouseMove,
                       std::function<void()> movieEnded)
    : player_(player),
      PanelDisplay(panel),
      FlashTimer(timer),
      screen_(screen),
      exitMouseMove_(exitMouseMove),
      movieEnded_(std::move(movieEnded)) {}

QSize FlashItems::probe(const std::string& path) const {
  const SwfFrameSize frame = ReadSwfFrameSize(path);
  return {frame.width, frame.height};
}

int FlashItems::start(const std::string& path, int mode, QSize frame, int itemSeconds) {
  player_.stop();
  const QRect area = PlaceMediaPanel(mode, Rect{0, 0, frame.width(), frame.height()}, screen_);
  PanelDisplay.place(area);
  player_.play(path, area.size(), !exitMouseMove_);
  PanelDisplay.show();
  FlashShowing = true;
  if (itemSeconds != -2) {
    FlashTimer.setInterval(kFlashPollMs);
    FlashTimer.start();
  }
  return itemSeconds < 0 ? kFlashUntilEndSeconds : itemSeconds;
}

void FlashItems::FlashTimerTimer() {
  if (FlashShowing && !player_.isPlaying()) movieEnded_();
}

void FlashItems::CloseAndStopFlash() {
  player_.stop();
  PanelDisplay.hide();
  FlashShowing = false;
  FlashTimer.stop();
}

}  // namespace lumagrove
