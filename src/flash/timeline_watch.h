// Whether a Flash movie still plays, from what the player reports: the
// monitor movie's frame lines (the same frame twice: the timeline stopped;
// a one-frame movie, often animated by clips inside it, counts as playing;
// a wrap to frame 1 is a loop), or, for ActionScript 3 movies that cannot be
// loaded into the monitor, one pass of the frame count at the frame rate.
#pragma once

#include <cstdint>

#include "flash/monitor_movie.h"

namespace lumagrove {

class TimelineWatch {
 public:
  // A new movie starts loading.
  void start() { *this = TimelineWatch{}; }
  void report(const TimelineReport& line);
  // The movie's frame count and rate, from the player, at `nowMs`.
  void metadata(int frames, double frameRate, bool actionScript3, int64_t nowMs);
  // The player is gone.
  void lost() { lost_ = true; }

  bool playing(int64_t nowMs) const;

 private:
  int lastFrame_ = 0;
  bool stopped_ = false;
  bool lost_ = false;
  int64_t passEndsMs_ = -1;  // ActionScript 3: when one pass is over
};

}  // namespace lumagrove
