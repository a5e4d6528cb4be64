// SPDX-License-Identifier: GPL-3.0-or-later
// Time in a show rendered offline: a clock that moves only from one event to
// the next (or when a transition step is drawn), and slide timers that run
// on it, so that the show's own timing code runs as fast as it can draw.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "slideshow/scheduler.h"

namespace lumagrove {

using Micros = int64_t;

class VirtualClock {
 public:
  Micros now() const { return now_; }

  // Runs `action` at `due` (at once, in turn, when that is past); returns
  // an id for cancel().
  uint64_t schedule(Micros due, std::function<void()> action);
  void cancel(uint64_t id);

  // Runs the earliest event due at or before `limit`, the clock moving to
  // it. False when none is due by then.
  bool runNext(Micros limit);
  // The clock moves on by `by`, running the events due on the way.
  void advance(Micros by);
  // When the next event is due; false when none is scheduled.
  bool nextDue(Micros& due) const;

  // Runs after every event: work the event handed to other threads or to
  // the Qt event queue is finished there.
  std::function<void()> afterEvent;

 private:
  using Key = std::pair<Micros, uint64_t>;
  Micros now_ = 0;
  uint64_t nextId_ = 1;
  std::map<Key, std::function<void()>> events_;
  std::map<uint64_t, Key> keys_;
};

// A slide timer on the virtual clock, with QTimer's rules: it repeats until
// stopped, and a new interval restarts a running timer.
class VirtualTimer final : public SlideTimer {
 public:
  VirtualTimer(VirtualClock& clock, std::function<void()> onTimeout)
      : clock_(clock), onTimeout_(std::move(onTimeout)) {}
  ~VirtualTimer() override { stop(); }
  VirtualTimer(const VirtualTimer&) = delete;
  VirtualTimer& operator=(const VirtualTimer&) = delete;

  void start() override;
  void stop() override;
  bool active() const override { return event_ != 0; }
  void setInterval(int milliseconds) override;
  int interval() const override { return interval_; }

 private:
  void fire();

  VirtualClock& clock_;
  std::function<void()> onTimeout_;
  int interval_ = 0;
  uint64_t event_ = 0;
};

}  // namespace lumagrove
