// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/virtual_clock.h"

#include <algorithm>

namespace lumagrove {

// Runs events in order of due time and then of id, so events due together run in the order they
// were scheduled. runNext moves the clock to one event and runs it, advance repeats this up to a
// target, and a timer is an event that schedules its own successor. keys_ finds an event's place
// in events_ by id, so both maps have to change together.
uint64_t VirtualClock::schedule(Micros due, std::function<void()> action) {
  const uint64_t id = nextId_++;
  const Key key{std::max(due, now_), id};
  events_.emplace(key, std::move(action));
  keys_.emplace(id, key);
  return id;
}

void VirtualClock::cancel(uint64_t id) {
  auto found = keys_.find(id);
  if (found == keys_.end()) return;
  events_.erase(found->second);
  keys_.erase(found);
}

bool VirtualClock::nextDue(Micros& due) const {
  if (events_.empty()) return false;
  due = events_.begin()->first.first;
  return true;
}

bool VirtualClock::runNext(Micros limit) {
  if (events_.empty() || events_.begin()->first.first > limit) return false;
  auto first = events_.begin();
  now_ = std::max(now_, first->first.first);
  // The action is moved out and its entries erased before the call, because it may schedule or
  // cancel events itself.
  std::function<void()> action = std::move(first->second);
  keys_.erase(first->first.second);
  events_.erase(first);
  action();
  if (afterEvent) afterEvent();
  return true;
}

void VirtualClock::advance(Micros by) {
  const Micros target = now_ + by;
  while (runNext(target)) {
  }
  // An event may have advanced the clock past the target already; time must not run back.
  now_ = std::max(now_, target);
}

void VirtualTimer::start() {
  clock_.cancel(event_);
  event_ = clock_.schedule(clock_.now() + Micros{interval_} * 1000, [this] { fire(); });
}

void VirtualTimer::stop() {
  clock_.cancel(event_);
  event_ = 0;
}

void VirtualTimer::setInterval(int milliseconds) {
  interval_ = std::max(milliseconds, 0);
  if (active()) start();
}

void VirtualTimer::fire() {
  // Armed again before the handler runs, which may stop or restart it.
  event_ = clock_.schedule(clock_.now() + Micros{interval_} * 1000, [this] { fire(); });
  onTimeout_();
}

}  // namespace lumagrove
