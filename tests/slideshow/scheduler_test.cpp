// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/random.h"
#include "slideshow/flash_items.h"
#include "fake_timer.h"

namespace lumagrove {
namespace {

// Records the loads; a transition "runs" after each load while `transitions` is set.
class FakeHost : public ShowHost {
 public:
  // An empty show loads index -1, which is recorded like the rest. `current` follows only a real
  // item that is no desktop start, so CurrentItem() keeps the old item over a desktop load.
  // `onLoad` runs last, still inside the load, so a test can change the scheduler before the load
  // returns.
  void LoadImage(int index, bool desktopStart) override {
    loads.push_back(index);
    desktop.push_back(desktopStart);
    if (index >= 0 && !desktopStart) current = index;
    busy = transitions && index >= 0;
    if (onLoad) onLoad(index);
  }
  int CurrentItem() const override { return current; }
  void FinishScreenSaver(bool verify) override { finished.push_back(verify); }
  void DisplayExitBanner() override { ++banners; }
  void AnimateGif() override { ++animations; }
  bool transitionBusy() const override { return busy; }
  bool finishing() const override { return aborting; }
  // Only counts the call and leaves `busy` set, so a test can tell a skip from a finished wait.
  void skipTransition() override { ++skips; }
  // As the real host: the worker ends and its completion runs before the
  // wait returns.
  void waitForTransitionEnd() override {
    if (!busy) return;
    // Cleared before the completion runs, so that RestartTimer, called from it, finds no
    // transition under way.
    busy = false;
    if (completion) completion();
  }

  // `loads` and `desktop` grow together: desktop[i] tells whether loads[i] was a desktop start.
  std::vector<int> loads;
  std::vector<bool> desktop;
  std::vector<bool> finished;
  int current = 0;
  int banners = 0, animations = 0, skips = 0;
  bool transitions = false, busy = false, aborting = false;
  std::function<void()> completion;  // the worker's completion: RestartTimer
  std::function<void(int)> onLoad;
};

// Ties a scheduler to the fakes. The scheduler is declared last because it is built from the
// members above it, and members are initialised in the order of their declaration.
struct Show {
  // The parameter hides the member of the same name, so `this->effect` is needed to hand over the
  // member. The scheduler empties that string itself, and the tests read the change back from
  // `show.effect`.
  explicit Show(ScheduleSettings settings, std::string effect = "\x05")
      : effect(std::move(effect)), scheduler(std::move(settings), host, timer, this->effect) {
    // Captures `this`, so a Show must stay where it was built.
    host.completion = [this] { scheduler.RestartTimer(); };
  }
  // Starts and then fires the timer until `count` items were loaded.
  std::vector<int> run(int count, bool desktopStart = false) {
    // A named variable, not a literal, because startShow writes to both of its flags.
    bool showNextAtOnce = true;
    scheduler.startShow(desktopStart, showNextAtOnce);
    while (static_cast<int>(host.loads.size()) < count) {
      // A show that stopped its timer loads nothing more; without this exit the loop would never
      // end. So `count` is an upper limit, and a test may get fewer loads than it asked for.
      if (!timer.on) break;
      scheduler.TimerTimer();
      // Plays the worker's part: the transition ends at once and its completion sets the timer for
      // the next round of the loop.
      if (host.busy) {
        host.busy = false;
        scheduler.RestartTimer();
      }
    }
    return host.loads;
  }
  FakeHost host;
  testing::FakeTimer timer;
  std::string effect;
  Scheduler scheduler;
};

// Gives `n` still pictures without a time of their own: 0 in itemSeconds leaves an item to the
// setting's seconds. The tests use order 0 for sequential, 1 for random and 2 for shuffle.
ScheduleSettings items(int n, int order = 0, bool intro = false) {
  ScheduleSettings settings;
  settings.itemCount = n;
  settings.displayOrder = order;
  settings.introItem = intro;
  settings.itemSeconds.assign(n, 0);
  settings.itemIsFlash.assign(n, false);
  return settings;
}

TEST(SchedulerTest, SequentialOrder) {
  Show show(items(3));
  EXPECT_EQ(show.run(7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(show.effect, "\x05");
}

// Item 0 opens the show and is then left out: after item 2 the order wraps to 1, not to 0.
TEST(SchedulerTest, SequentialWithTheIntroItemShownOnce) {
  Show show(items(3, 0, true));
  EXPECT_EQ(show.run(7), (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
}

TEST(SchedulerTest, BackWithTheIntroItemSkipsIt) {
  Show show(items(3, 0, true));
  show.run(2);  // 0, then 1 on the screen; Counter names 2
  ASSERT_EQ(show.host.current, 1);
  // The command loads nothing itself. It sets the timer to 1 ms, and the timer event that follows
  // does the load.
  show.scheduler.ActBackExecute();
  EXPECT_EQ(show.timer.ms, 1);
  show.scheduler.TimerTimer();
  EXPECT_EQ(show.host.loads.back(), 2);  // before 1 would be the intro item: it wraps to 2
}

// With 3 on the screen the counter already names the item after it, so going back has to count
// from the item shown: 2, not 3.
TEST(SchedulerTest, BackInSequentialOrderShowsThePreviousItem) {
  Show show(items(5));
  show.run(4);  // 0 1 2 3
  show.scheduler.ActBackExecute();
  show.scheduler.TimerTimer();
  EXPECT_EQ(show.host.loads.back(), 2);
}

// 200 loads make 50 rounds of four. Each round must hold four different items, and its first must
// differ from the last of the round before, or one picture would follow itself.
TEST(SchedulerTest, RandomOrderShowsEveryItemOncePerRound) {
  Randomize(11);
  Show show(items(4, 1));
  auto loads = show.run(4 * 50);
  for (std::size_t block = 0; block + 4 <= loads.size(); block += 4) {
    std::set<int> seen(loads.begin() + block, loads.begin() + block + 4);
    EXPECT_EQ(seen.size(), 4u) << "block at " << block;
    if (block > 0) {
      EXPECT_NE(loads[block], loads[block - 1]) << "a round begins with the item that ended the last";
    }
  }
}

// Unlike the random order, one order is drawn and kept: the first four loads differ, and every
// later load equals the one four places earlier.
TEST(SchedulerTest, ShuffleRepeatsOneOrderWithPeriodFour) {
  Randomize(3);
  Show show(items(4, 2));
  auto loads = show.run(40);
  std::set<int> first(loads.begin(), loads.begin() + 4);
  EXPECT_EQ(first.size(), 4u);
  for (std::size_t i = 4; i < loads.size(); ++i) EXPECT_EQ(loads[i], loads[i - 4]) << i;
}

TEST(SchedulerTest, AnOrderOutsideTheThreeIsSequentialAndNeverHangs) {
  Show show(items(3, 7, true));
  EXPECT_EQ(show.run(5), (std::vector<int>{0, 1, 2, 1, 2}));
}

// An item's own seconds win over the setting and 0 falls back to it, so the times 0, 12, 0 with a
// setting of 5 give 5000, 12000 and 5000 ms.
TEST(SchedulerTest, PerItemDisplayTimes) {
  ScheduleSettings settings = items(3);
  settings.seconds = 5;
  settings.itemSeconds = {0, 12, 0};
  Show show(settings);
  bool desktop = false, atOnce = true;
  show.scheduler.startShow(desktop, atOnce);
  EXPECT_EQ(show.timer.ms, 5000);  // item 0
  show.scheduler.TimerTimer();     // item 1 on the screen
  EXPECT_EQ(show.timer.ms, 12000);
  show.scheduler.TimerTimer();     // item 2
  EXPECT_EQ(show.timer.ms, 5000);
}

// Three loads are asked for and one comes, because the timer stays off. The effect string is
// emptied, as there is no second picture to change to.
TEST(SchedulerTest, ASingleStillPictureStaysAndLosesItsTransitions) {
  Show show(items(1));
  EXPECT_EQ(show.run(3), std::vector<int>{0});
  EXPECT_FALSE(show.timer.on);
  EXPECT_EQ(show.effect, "");
}

// The counterpart of the still picture: a lone Flash item keeps the timer on, so the same index is
// loaded again and again.
TEST(SchedulerTest, ASingleFlashMovieIsReloaded) {
  ScheduleSettings settings = items(1);
  settings.itemIsFlash = {true};
  Show show(settings);
  EXPECT_EQ(show.run(3), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(show.timer.on);
}

// A Flash movie shown until its end keeps a day's display time from its
// first start on; the load tells the scheduler before the timer is set.
TEST(SchedulerTest, AFlashMovieUntilItsEndHoldsTheTimerForADay) {
  ScheduleSettings settings = items(3);
  settings.itemSeconds[1] = -1;
  settings.itemIsFlash[1] = true;
  Show show(settings);
  show.host.onLoad = [&](int index) {
    // Runs inside the load of item 1 and replaces its -1, so the scheduler must read the item's
    // time after the load, not before it.
    if (index == 1) show.scheduler.setItemSeconds(1, kFlashUntilEndSeconds);
  };
  show.run(2);
  EXPECT_EQ(show.host.current, 1);
  EXPECT_EQ(show.timer.ms, kFlashUntilEndSeconds * 1000);
  show.scheduler.TimerTimer();
  EXPECT_EQ(show.timer.ms, 5000) << "the next item has the setting's time";
}

// After the intro item only item 1 is left to show, so the effect string is emptied just as for a
// show of one picture.
TEST(SchedulerTest, IntroAndOneItemClearTheEffectsOnceThatItemWasShown) {
  Show show(items(2, 0, true));
  show.run(3);
  EXPECT_EQ(show.effect, "");
}

// The start still asks the host for one load, with index -1, and then leaves the timer off.
TEST(SchedulerTest, NoItemsStartNoTimer) {
  Show show(items(0));
  EXPECT_EQ(show.run(3), std::vector<int>{-1});
  EXPECT_FALSE(show.timer.on);
}

TEST(SchedulerTest, DesktopStartShowsTheDesktopFirstAndTheFirstItemAfter1Ms) {
  Show show(items(3));
  bool desktop = true, atOnce = false;
  show.scheduler.startShow(desktop, atOnce);
  // Both flags come back changed: the desktop start is used up, and the next item is to follow at
  // once.
  EXPECT_TRUE(atOnce);
  EXPECT_FALSE(desktop);
  EXPECT_EQ(show.host.loads, std::vector<int>{0});
  EXPECT_TRUE(show.host.desktop[0]);
  EXPECT_EQ(show.timer.ms, 1);
  EXPECT_EQ(show.scheduler.Counter(), 0);  // not advanced yet
  show.scheduler.TimerTimer();
  EXPECT_EQ(show.host.loads.back(), 0);
  EXPECT_FALSE(show.host.desktop.back());
}

TEST(SchedulerTest, ATransitionHoldsTheTimerUntilItEnds) {
  Show show(items(3));
  show.host.transitions = true;
  bool desktop = false, atOnce = true;
  show.scheduler.startShow(desktop, atOnce);
  // The load in startShow set `busy`, as `transitions` is on; it is cleared by hand so that only
  // the second item has a transition.
  show.host.busy = false;  // the first item is shown at once
  show.scheduler.TimerTimer();
  EXPECT_TRUE(show.host.busy);
  EXPECT_FALSE(show.timer.on);
  show.host.busy = false;
  show.scheduler.RestartTimer();
  EXPECT_TRUE(show.timer.on);
  EXPECT_EQ(show.host.animations, 1);
}

TEST(SchedulerTest, FinishingDuringATransitionClosesFromTheCompletion) {
  Show show(items(3));
  bool desktop = false, atOnce = true;
  show.scheduler.startShow(desktop, atOnce);
  // From here on the host reports that the show is closing, so the completion finishes it and
  // shows the exit banner instead of setting the timer.
  show.host.aborting = true;
  show.scheduler.RestartTimer();
  EXPECT_EQ(show.host.finished, std::vector<bool>{true});
  EXPECT_EQ(show.host.banners, 1);
  show.scheduler.TimerTimer();  // a timer event after that finishes too, and loads nothing
  EXPECT_EQ(show.host.finished.size(), 2u);
  EXPECT_EQ(show.host.loads.size(), 1u);
}

TEST(SchedulerTest, PresentationPauseAndPlay) {
  ScheduleSettings settings = items(3);
  settings.presentation = true;
  Show show(settings);
  show.run(2);
  // Set by hand, because this host has `transitions` off and its loads leave `busy` false.
  show.host.busy = true;  // a transition runs
  show.scheduler.ActPauseExecute();
  EXPECT_FALSE(show.scheduler.playing());
  EXPECT_FALSE(show.timer.on);
  EXPECT_EQ(show.host.skips, 1);  // it jumps to its end
  show.host.busy = false;
  show.scheduler.RestartTimer();
  EXPECT_FALSE(show.timer.on);  // paused: the show stays on this item
  show.scheduler.ActPlayExecute();
  EXPECT_TRUE(show.timer.on);
  EXPECT_EQ(show.timer.ms, 1);  // the next item at once
}

TEST(SchedulerTest, NextAndBackDuringATransitionWaitForItsEndThenChangeAtOnce) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "Back" : "Next");
    ScheduleSettings settings = items(4);
    settings.presentation = true;
    // Makes the interval set by a completion 60000 ms, which can't be mistaken for the 1 ms of a
    // command.
    settings.seconds = 60;
    Show show(settings);
    show.host.transitions = true;
    bool desktop = false, atOnce = true;
    show.scheduler.startShow(desktop, atOnce);
    show.host.busy = false;
    // Every command comes while the change it caused is still being drawn;
    // none may be lost to the completion of the transition it cut short.
    for (int command = 1; command <= 6; ++command) {
      show.scheduler.TimerTimer();  // the change starts its transition
      ASSERT_TRUE(show.host.busy);
      // The wait inside the command runs the completion, and RestartTimer sets the full interval
      // there. The command must set its 1 ms after that wait, or the viewer's request would be
      // held for 60 s.
      back ? show.scheduler.ActBackExecute() : show.scheduler.ActNextExecute();
      EXPECT_EQ(show.host.skips, command);
      EXPECT_FALSE(show.host.busy);  // waited for the worker and its completion
      EXPECT_EQ(show.timer.ms, 1) << "command " << command;
      EXPECT_TRUE(show.timer.on);
    }
  }
}

TEST(SchedulerTest, DisplayTimesOutsideWhatATimerTakes) {
  struct Case {
    int seconds;
    int itemSeconds;
    int expectedMs;
  };
  // Times below one second are raised to 1000 ms, and a negative item time counts as none. 2147483
  // s is 2,147,483,000 ms and still fits a 32-bit int; 2147484 s would pass 2,147,483,647, so it
  // is cut to kLongestIntervalMs.
  const Case cases[] = {
      {5, 0, 5000},           {0, 0, 1000},
      {-3, 0, 1000},          {0, 7, 7000},
      {0x7FFFFFFF, 0, kLongestIntervalMs}, {5, 0x7FFFFFFF, kLongestIntervalMs},
      {5, 2147484, kLongestIntervalMs},    {5, 2147483, 2147483000},
      {5, -1, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Seconds " << c.seconds << ", ItemSeconds " << c.itemSeconds);
    ScheduleSettings settings = items(2);
    settings.seconds = c.seconds;
    // Both items get the same time, so the limit is checked for the interval set at the start and
    // for the one set after a change.
    settings.itemSeconds = {c.itemSeconds, c.itemSeconds};
    Show show(settings);
    bool desktop = false, atOnce = true;
    show.scheduler.startShow(desktop, atOnce);
    EXPECT_EQ(show.timer.ms, c.expectedMs);
    show.scheduler.TimerTimer();
    EXPECT_EQ(show.timer.ms, c.expectedMs);
  }
}

// Suspending turns the timer off and resuming turns it on again, without a load in between.
TEST(SchedulerTest, SuspendHoldsTheTimer) {
  Show show(items(3));
  show.run(1);
  show.scheduler.Suspend();
  EXPECT_TRUE(show.scheduler.Suspended());
  EXPECT_FALSE(show.timer.on);
  show.scheduler.Resume();
  EXPECT_FALSE(show.scheduler.Suspended());
  EXPECT_TRUE(show.timer.on);
}

}  // namespace
}  // namespace lumagrove
