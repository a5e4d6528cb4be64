// SPDX-License-Identifier: GPL-3.0-or-later
// What the show makes of its Flash helper's lines: whether the movie asked
// for last still plays, and when a stopped movie has gone from the window.
// Frame lines count only once that movie has loaded (earlier ones may be
// the movie before's); a helper that reports an error or goes away has
// ended the movie.
#pragma once

#include <cstdint>
#include <string_view>

#include "flash/timeline_watch.h"

namespace lumagrove {

class HelperReports {
 public:
  // A movie was asked for at `nowMs`.
  void played(int64_t nowMs);
  // A stop was sent (`sent` false: there was no helper to send it to).
  void stopped(bool sent);
  // The helper ended, or a new one started with nothing playing.
  void lost() { watch_.lost(); }
  // One line of the helper's at `nowMs`; true when it says that the movie
  // stopped last has gone from the window.
  bool take(std::string_view line, int64_t nowMs);

  bool playing(int64_t nowMs) const { return playing_ && watch_.playing(nowMs); }

 private:
  TimelineWatch watch_;
  bool playing_ = false;
  bool loaded_ = false;    // the movie asked for last has loaded
  bool stopping_ = false;  // a stop was sent and no movie played since
};

}  // namespace lumagrove
