// SPDX-License-Identifier: GPL-3.0-or-later
// Paces a screen's updates to its monitor's refresh. A transition's steps
// can come faster than the monitor shows them: the screen is then updated at
// most once a refresh, each time with the newest step drawn, and a step
// still waiting when the steps stop is presented at the next refresh, so the
// last frame always reaches the screen. The steps themselves keep their
// timing; only their presentation waits. Main thread only, but for
// presentsAt(), which a transition's worker asks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace lumagrove {

// The rate assumed where the display server reports none.
inline constexpr double kFallbackRefreshRate = 60.0;

// The refresh rate to pace at: `reported`, or kFallbackRefreshRate where it
// is none (zero, negative or not a number).
inline double RefreshRateOrFallback(double reported) {
  return std::isfinite(reported) && reported > 0 ? reported : kFallbackRefreshRate;
}

class PresentationPacer {
 public:
  // Microseconds on a steady clock.
  using Clock = std::function<int64_t()>;
  // Arranges one call of refreshDue() after the given microseconds.
  using Schedule = std::function<void(int64_t)>;

  PresentationPacer(double refreshRate, Clock clock, Schedule schedule, std::function<void()> present)
      : interval_(intervalOf(refreshRate)),
        clock_(std::move(clock)),
        schedule_(std::move(schedule)),
        present_(std::move(present)) {}

  // A frame is complete in the picture: it is presented now when a refresh
  // has passed since the last presentation, else at the next refresh (with
  // whatever newer frame has come by then).
  void frameReady() {
    waiting_ = true;
    if (scheduledFor_ != kNone) return;
    const int64_t now = clock_();
    const int64_t wait = lastPresented_ + interval_ - now;
    if (wait <= 0) return presentNow(now);
    scheduledFor_ = now + wait;
    schedule_(wait);
  }

  // The refresh that frameReady() scheduled has come.
  void refreshDue() {
    const int64_t now = clock_();
    if (waiting_) presentNow(now);
    scheduledFor_ = kNone;
  }

  // When a frame that arrives at `time` (not before now) is presented if no
  // other follows it. Any thread.
  int64_t presentsAt(int64_t time) const {
    const int64_t scheduled = scheduledFor_;
    if (scheduled != kNone) return time <= scheduled ? scheduled : std::max(time, scheduled + interval_);
    return std::max(time, lastPresented_ + interval_);
  }

  // The monitor changed, or its rate: later refreshes follow `refreshRate`.
  void setRefreshRate(double refreshRate) { interval_ = intervalOf(refreshRate); }
  int64_t intervalMicroseconds() const { return interval_; }

 private:
  static constexpr int64_t kNone = INT64_MIN;
  static int64_t intervalOf(double refreshRate) { return std::llround(1e6 / RefreshRateOrFallback(refreshRate)); }

  void presentNow(int64_t now) {
    waiting_ = false;
    lastPresented_ = now;
    present_();
  }

  std::atomic<int64_t> interval_;
  Clock clock_;
  Schedule schedule_;
  std::function<void()> present_;
  // Never presented: long enough ago that the first frame goes at once.
  std::atomic<int64_t> lastPresented_{INT64_MIN / 2};
  bool waiting_ = false;  // a frame not yet presented
  // When the refreshDue() on its way comes; kNone: none is.
  std::atomic<int64_t> scheduledFor_{kNone};
};

}  // namespace lumagrove
