// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/video_items.h"

#include <cstdio>

#include "base/random.h"
#include "package/stretch_mode.h"
#include "slideshow/drawing.h"

namespace lumagrove {

QRect PlaceMediaPanel(int mode, const Rect& native, QSize screen) {
  const int SW = screen.width(), SH = screen.height();
  const int dw = native.right - native.left, dh = native.bottom - native.top;
  auto fitted = [&] {
    const Rect f = FitRect(SW, SH, dw + 1, dh + 1);
    return QRect(f.left, f.top, f.right - f.left + 1, f.bottom - f.top + 1);
  };
  // Its own size at a random place, fitted first when larger than the screen:
  // both random modes, and any number that names no mode.
  auto randomlyPlaced = [&] {
    int width = native.right + 1, height = native.bottom + 1;
    if (SW < dw || SH < dh) {
      const Rect f = FitRect(SW, SH, dw, dh);
      width = f.right - f.left;
      height = f.bottom - f.top;
    }
    return QRect(Random(SW - width), Random(SH - height), width, height);
  };
  const std::optional<StretchMode> stretch = StretchModeOf(mode);
  if (!stretch) return randomlyPlaced();
  switch (*stretch) {
    case StretchMode::Stretch: return QRect(0, 0, SW, SH);
    case StretchMode::Fit: return fitted();
    case StretchMode::CentredUnchanged:
    case StretchMode::FitIfLargerCentred:
      if (SW >= dw && SH >= dh) {
        const int width = native.right + 1, height = native.bottom + 1;
        return QRect(SW / 2 - width / 2, SH / 2 - height / 2, width, height);
      }
      return fitted();
    case StretchMode::RandomUnchanged:
    case StretchMode::FitIfLargerRandom: return randomlyPlaced();
  }
  return randomlyPlaced();
}

VideoItems::VideoItems(VideoPlayer& player, MediaPanel& panel, QSize screen, bool muteVideo, int itemCount,
                       std::function<void()> nextItemAtOnce)
    : MPlay(player),
      PanelDisplay(panel),
      screen_(screen),
      muteVideo_(muteVideo),
      itemCount_(itemCount),
      nextItemAtOnce_(std::move(nextItemAtOnce)) {
  MPlay.onEnd = [this](NotifyValue value) { MPlayNotify(value); };
}

QSize VideoItems::probe(const std::string& path) { return MPlay.pictureSize(path); }

void VideoItems::start(const std::string& path, int mode, QSize native) {
  stop();
  path_ = path;
  PanelDisplay.place(PlaceMediaPanel(mode, Rect{0, 0, native.width(), native.height()}, screen_));
  MPlay.setMuted(muteVideo_);
  try {
    MPlay.play(path, PanelDisplay.windowId(), itemCount_ == 1);  // a single video repeats without a break
  } catch (...) {
    finish();
    throw;
  }
  PanelDisplay.show();
  VideoPlaying = true;
}

void VideoItems::MPlayNotify(NotifyValue value) {
  // A video that cannot be played ends like one played to its end: the
  // show goes on at once instead of waiting for an end that never comes.
  if (value != NotifyValue::Successful && value != NotifyValue::Failure) return;
  if (!VideoPlaying) {
    MPlay.close();
    return;
  }
  finish();
  // The only item of a show that cannot be played is not tried again and
  // again: the show stays on its background.
  if (value == NotifyValue::Failure && itemCount_ == 1) return;
  nextItemAtOnce_();
}

void VideoItems::finish() {
  MPlay.close();
  PanelDisplay.hide();
  if (!path_.empty()) std::remove(path_.c_str());
  path_.clear();
  VideoPlaying = false;
}

void VideoItems::stop() {
  if (VideoPlaying || !path_.empty()) finish();
}

}  // namespace lumagrove
