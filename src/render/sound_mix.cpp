// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sound_mix.h"

#include <algorithm>

namespace lumagrove {

// Mixes placed sounds into one continuous track that is handed out in consecutive slices. place
// records a sound's span on the track, cut can shorten that span, and take adds up the overlap of
// each span with the slice, then drops the sounds that end within it. A cut has to come before the
// take that covers it, as samples already returned stay as they are.
uint64_t SoundMix::place(std::shared_ptr<const StereoSamples> sound, int64_t start) {
  const uint64_t id = nextId_++;
  const int64_t length = static_cast<int64_t>(sound->size() / 2);
  sounds_.emplace(id, Placed{std::move(sound), start, start + length});
  return id;
}

void SoundMix::cut(uint64_t id, int64_t at) {
  auto found = sounds_.find(id);
  // A cut before the start leaves an empty span, and an id that take has already dropped is
  // ignored.
  if (found != sounds_.end()) found->second.end = std::min(found->second.end, std::max(at, found->second.start));
}

StereoSamples SoundMix::take(int64_t end) {
  const int64_t from = taken_;
  StereoSamples mixed(static_cast<std::size_t>(std::max<int64_t>(end - from, 0)) * 2, 0.0f);
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    const Placed& placed = it->second;
    // For a slice 100..200 and a sound at 150..400, i runs from 150 to 199, reading pairs 0..49
    // into pairs 50..99.
    const int64_t first = std::max(from, placed.start), last = std::min(end, placed.end);
    for (int64_t i = first; i < last; ++i) {
      const std::size_t in = static_cast<std::size_t>(i - placed.start) * 2;
      const std::size_t out = static_cast<std::size_t>(i - from) * 2;
      mixed[out] += (*placed.sound)[in];
      mixed[out + 1] += (*placed.sound)[in + 1];
    }
    it = placed.end <= end ? sounds_.erase(it) : std::next(it);
  }
  for (float& sample : mixed) sample = std::clamp(sample, -1.0f, 1.0f);
  taken_ = std::max(end, from);
  return mixed;
}

}  // namespace lumagrove
