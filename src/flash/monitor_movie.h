// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor movie: the Flash player tells nothing of where a movie's
// timeline is, so the show plays a tiny movie of the movie's own stage size,
// rate and background that loads the movie into level 1 and traces, every
// frame, "lumagrove-frame CURRENT TOTAL" of level 1's timeline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flash/swf_header.h"

namespace lumagrove {

inline constexpr const char* kFrameTrace = "lumagrove-frame";

std::vector<uint8_t> MonitorMovie(const SwfHeader& movie, const std::string& movieUrl);

// The frame and frame count of a trace line of the monitor; none for other
// lines (the movie's own traces, or before level 1 has loaded).
struct TimelineReport {
  int frame = 0;
  int total = 0;
};
std::optional<TimelineReport> ParseFrameTrace(const std::string& line);

}  // namespace lumagrove
