// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a Flash movie still plays, from what the player reports: the
// monitor movie's frame lines (the same frame twice: the timeline stopped;
// a one-frame movie, often animated by clips inside it, counts as playing;
// a wrap to frame 1 is a loop), or, for ActionScript 3 movies that cannot be
// loaded into the monitor, one pass of the frame count at the frame rate.
// A player that reports nothing for long after a movie started has failed.
#pragma once

#include <cstdint>

#include "flash/monitor_movie.h"

namespace lumagrove {

inline constexpr int64_t kFlashLoadTimeoutMs = 20000;

class TimelineWatch {
 public:
  // A new movie starts loading at `nowMs`.
  void start(int64_t nowMs) {
    *this = TimelineWatch{};
    startMs_ = nowMs;
  }
  void report(const TimelineReport& line);
  // The movie's frame count and rate, from the player, at `nowMs`.
  void metadata(int frames, double frameRate, bool actionScript3, int64_t nowMs);
  // The player is gone, or the movie cannot be loaded.
  void lost() { lost_ = true; }

  bool playing(int64_t nowMs) const;

 private:
  int64_t startMs_ = 0;
  bool heard_ = false;  // a frame line or the metadata came
  int lastFrame_ = 0;
  bool stopped_ = false;
  bool lost_ = false;
  int64_t passEndsMs_ = -1;  // ActionScript 3: when one pass is over
};

}  // namespace lumagrove
