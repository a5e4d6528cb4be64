// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/timeline_watch.h"

#include <cmath>

namespace lumagrove {

// Turns the player's reports into flags and a deadline, which playing() weighs against the clock.
void TimelineWatch::report(const TimelineReport& line) {
  heard_ = true;
  stopped_ = line.total > 1 && line.frame == lastFrame_;
  lastFrame_ = line.frame;
}

void TimelineWatch::metadata(int frames, double frameRate, bool actionScript3, int64_t nowMs) {
  heard_ = true;
  if (!actionScript3 || frames <= 1 || frameRate <= 0) return;
  // 120 frames at 24 a second end the pass 5000 ms after nowMs; rounding up keeps it from ending a
  // fraction early.
  passEndsMs_ = nowMs + static_cast<int64_t>(std::ceil(frames * 1000.0 / frameRate));
}

bool TimelineWatch::playing(int64_t nowMs) const {
  if (lost_ || stopped_) return false;
  if (!heard_ && nowMs - startMs_ >= kFlashLoadTimeoutMs) return false;
  return passEndsMs_ < 0 || nowMs < passEndsMs_;
}

}  // namespace lumagrove
