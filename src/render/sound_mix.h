// SPDX-License-Identifier: GPL-3.0-or-later
// The sound track of a rendered show: whole sounds placed at the time they
// start, cut where a player stops them, and mixed in order as the show's
// time passes. Samples before the clock's time never change again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound_file.h"

namespace lumagrove {

inline constexpr int kRenderSampleRate = 48000;

class SoundMix {
 public:
  // Places `sound` from sample `start` on; returns its id.
  uint64_t place(std::shared_ptr<const StereoSamples> sound, int64_t start);
  // The sound `id` ends at sample `at` (no later than its own end).
  void cut(uint64_t id, int64_t at);
  // The mix of every sound from the last sample taken up to `end`
  // (exclusive), as interleaved stereo, clipped to -1..1.
  StereoSamples take(int64_t end);
  int64_t taken() const { return taken_; }

 private:
  struct Placed {
    std::shared_ptr<const StereoSamples> sound;
    int64_t start;
    int64_t end;
  };
  std::map<uint64_t, Placed> sounds_;
  uint64_t nextId_ = 1;
  int64_t taken_ = 0;
};

}  // namespace lumagrove
