// SPDX-License-Identifier: GPL-3.0-or-later
// The one steady clock the show's timings are read from: a transition's
// worker measures its frames and the screen paces their presentation by it,
// so both must read the same clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace lumagrove {

inline int64_t SteadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace lumagrove
