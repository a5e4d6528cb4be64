// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual clock a render runs on: events in time order, the clock moving
// only to them or by a transition's steps, and slide timers with QTimer's rules.
#include "render/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumagrove {
namespace {

// Steps a VirtualClock by hand, without real waiting, and compares what ran and when. Callbacks
// read clock.now() while they run, so the recorded numbers are the times the clock gave them.
// Clock times are microseconds but timer intervals are milliseconds: an interval of 100 first
// fires at 100000. An event or timer does nothing until the test calls runNext or advance.
TEST(VirtualClockTest, EventsRunInTimeOrderAndInTurnAtTheSameTime) {
  VirtualClock clock;
  std::vector<std::string> ran;
  auto note = [&](const char* name) { return [&, name] { ran.push_back(name + std::string("@") + std::to_string(clock.now())); }; };
  clock.schedule(30, note("c"));
  clock.schedule(10, note("a"));
  clock.schedule(10, note("b"));
  while (clock.runNext(100)) {
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"a@10", "b@10", "c@30"}));
  EXPECT_EQ(clock.now(), 30);
}

TEST(VirtualClockTest, NothingRunsPastTheLimitAndCancelledEventsNever) {
  VirtualClock clock;
  int ran = 0;
  clock.schedule(50, [&] { ++ran; });
  const uint64_t cancelled = clock.schedule(20, [&] { ran += 100; });
  clock.cancel(cancelled);
  // The limit is inclusive: 40 stops short of the event at 50 and leaves the clock at 0, while 50
  // runs it.
  EXPECT_FALSE(clock.runNext(40));
  EXPECT_EQ(clock.now(), 0);
  EXPECT_TRUE(clock.runNext(50));
  EXPECT_EQ(ran, 1);
  Micros due = 0;
  EXPECT_FALSE(clock.nextDue(due));
}

TEST(VirtualClockTest, AdvanceRunsTheEventsOnTheWayAtTheirOwnTimes) {
  VirtualClock clock;
  std::vector<Micros> seen;
  clock.schedule(5000, [&] { seen.push_back(clock.now()); });
  clock.schedule(12000, [&] { seen.push_back(clock.now()); });
  clock.advance(9000);
  EXPECT_EQ(seen, (std::vector<Micros>{5000}));
  EXPECT_EQ(clock.now(), 9000);
  clock.advance(9000);
  EXPECT_EQ(seen, (std::vector<Micros>{5000, 12000}));
  EXPECT_EQ(clock.now(), 18000);
}

TEST(VirtualClockTest, ATimerRepeatsUntilStoppedAndANewIntervalRestartsIt) {
  VirtualClock clock;
  std::vector<Micros> fired;
  VirtualTimer timer(clock, [&] { fired.push_back(clock.now()); });
  timer.setInterval(100);
  EXPECT_FALSE(timer.active());
  timer.start();
  clock.schedule(250000, [&] { timer.setInterval(50); });
  clock.schedule(420000, [&] { timer.stop(); });
  while (clock.runNext(1000000)) {
  }
  // The interval set at 250000 counts from that moment, giving 300000, 350000 and 400000; the stop
  // at 420000 comes before 450000.
  EXPECT_EQ(fired, (std::vector<Micros>{100000, 200000, 300000, 350000, 400000}));
  EXPECT_FALSE(timer.active());
}

TEST(VirtualClockTest, ATimerStoppedAndStartedInItsHandlerWaitsItsNewInterval) {
  // The scheduler's TimerTimer and the GIF's frames do just this.
  VirtualClock clock;
  std::vector<Micros> fired;
  // The handler needs the timer it belongs to, which does not exist yet when the lambda is made.
  VirtualTimer* self = nullptr;
  VirtualTimer timer(clock, [&] {
    fired.push_back(clock.now());
    self->stop();
    self->setInterval(fired.size() == 1 ? 7 : 3);
    if (fired.size() < 3) self->start();
  });
  self = &timer;
  timer.setInterval(1);
  timer.start();
  while (clock.runNext(1000000)) {
  }
  // 1000, then 7 ms later 8000, then 3 ms later 11000; the third call does not start again.
  EXPECT_EQ(fired, (std::vector<Micros>{1000, 8000, 11000}));
}

}  // namespace
}  // namespace lumagrove
