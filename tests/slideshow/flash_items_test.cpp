// SPDX-License-Identifier: GPL-3.0-or-later
// Flash items through fakes of the player, the panel and the poll timer:
// where the movie goes, the display times the show keeps for each stored
// value, the poll that moves the show on when the movie has ended, and the
// close.
#include "slideshow/flash_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/helper_reports.h"

#include "fake_flash.h"
#include "fake_video.h"
#include "fake_timer.h"

namespace lumagrove {
namespace {

using testing::FakeFlashPlayer;
using testing::FakePanel;

using testing::FakeTimer;

class FlashItemsTest : public ::testing::Test {
 protected:
  FlashItems make(bool exitMouseMove = true) {
    return FlashItems(player, panel, timer, {1024, 768}, exitMouseMove, [this] { ++nextItems; });
  }
  FakeFlashPlayer player;
  FakePanel panel;
  FakeTimer timer;
  int nextItems = 0;
};

TEST_F(FlashItemsTest, TheMoviePlaysInItsPanelPlacedByItsFrameSize) {
  FlashItems flash = make();
  flash.start("/tmp/SSIMG.swf", 2, {{550, 400}}, 5);
  EXPECT_EQ(panel.area, QRect(237, 184, 551, 401));
  EXPECT_TRUE(panel.shown);
  EXPECT_TRUE(flash.FlashShowing);
  ASSERT_EQ(player.calls.size(), 2u);
  EXPECT_EQ(player.calls[0], "stop") << "the movie before is stopped first";
  EXPECT_EQ(player.calls[1], "play SSIMG.swf 551x401 without input");

  FlashItems clickable = make(false);  // the pointer does not end the show: the movie takes input
  clickable.start("/tmp/SSIMG.swf", 1, {{550, 400}}, 5);
  EXPECT_EQ(player.calls.back(), "play SSIMG.swf 1024x768 with input");
}

TEST_F(FlashItemsTest, UntilItDrawsThePlayerShowsTheColourBehindItsPanel) {
  FlashItems flash = make();
  QImage screen(1024, 768, QImage::Format_ARGB32);
  screen.fill(QColor("#336699"));
  screen.setPixelColor(512, 384, QColor("#123456"));  // the panel's middle
  flash.start("/tmp/SSIMG.swf", 2, {{550, 400}}, 5, screen);
  EXPECT_EQ(player.shownBehind, QColor("#123456"));
}

TEST_F(FlashItemsTest, StoredDisplayTimesAndPolling) {
  struct Case {
    int stored;
    int kept;
    bool polled;
  } cases[] = {
      {7, 7, true},
      {0, 0, true},
      {-1, kFlashUntilEndSeconds, true},
      {-5, kFlashUntilEndSeconds, true},
      {-2, kFlashUntilEndSeconds, false},
  };
  for (const auto& c : cases) {
    timer = FakeTimer{};
    FlashItems flash = make();
    EXPECT_EQ(flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, c.stored), c.kept) << c.stored;
    EXPECT_EQ(timer.on, c.polled) << c.stored;
    if (c.polled) {
      EXPECT_EQ(timer.ms, kFlashPollMs);
    }
  }
}

TEST_F(FlashItemsTest, ThePollMovesTheShowOnOnceTheMovieHasEnded) {
  FlashItems flash = make();
  flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, -1);
  flash.FlashTimerTimer();
  EXPECT_EQ(nextItems, 0) << "still playing";
  player.playing = false;
  flash.FlashTimerTimer();
  EXPECT_EQ(nextItems, 1);
  EXPECT_TRUE(timer.on) << "the poll goes on until the movie is closed";

  flash.CloseAndStopFlash();
  EXPECT_FALSE(flash.FlashShowing);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(timer.on);
  EXPECT_EQ(player.calls.back(), "stop");
  flash.FlashTimerTimer();  // a poll already queued does nothing
  EXPECT_EQ(nextItems, 1);
}

// A closed movie's panel stays on the screen until the player has taken the
// movie from it, so that the next movie never shows its last frame first: a
// movie that follows keeps the panel, a late word of the player hides
// nothing then, and a player that never says is not waited for past the
// clearing time.
TEST_F(FlashItemsTest, AClosedMoviesPanelStaysUntilThePlayerHasClearedIt) {
  player.clearsAtOnce = false;
  FlashItems flash = make();
  flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, 5);
  flash.CloseAndStopFlash();
  EXPECT_FALSE(flash.FlashShowing);
  EXPECT_TRUE(panel.shown) << "hidden before the movie has gone from it";
  EXPECT_EQ(player.calls.back(), "stop");
  player.onCleared();
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(timer.on);

  flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, 5);
  flash.CloseAndStopFlash();
  flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, 5);  // the next movie, before the player has cleared
  player.onCleared();
  EXPECT_TRUE(panel.shown) << "a late word of the player hid the next movie";
  EXPECT_TRUE(flash.FlashShowing);

  flash.CloseAndStopFlash();
  EXPECT_TRUE(timer.on);
  EXPECT_EQ(timer.interval(), kFlashClearWaitMs);
  flash.FlashTimerTimer();  // the player never said
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(timer.on);
  EXPECT_EQ(nextItems, 0) << "the clearing time moved the show on";
}

TEST_F(FlashItemsTest, AnActionScript3MovieUntilItsEndShowsForTheDisplayTimeAtLeast) {
  int64_t now = 1000;
  FlashItems flash(player, panel, timer, {1024, 768}, true, [this] { ++nextItems; }, 7, [&] { return now; });
  struct Case {
    bool actionScript3;
    int stored;
    int64_t endsAfterMs;  // with its player done at once
  } cases[] = {{true, -1, 7000}, {false, -1, 0}, {true, 3, 0}, {true, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "AS3 " << c.actionScript3 << ", " << c.stored);
    nextItems = 0;
    player.playing = true;
    flash.start("/tmp/SSIMG.swf", 2, {{100, 100}, c.actionScript3}, c.stored);
    player.playing = false;  // one pass of its few frames is over
    const int64_t started = now;
    while (nextItems == 0 && now - started < 60000) {
      flash.FlashTimerTimer();
      if (nextItems == 0) now += kFlashPollMs;
    }
    EXPECT_EQ(now - started, c.endsAfterMs);
    flash.CloseAndStopFlash();
  }
}

// The helper's lines as they come, read as the show reads them: a player
// whose playing is what the real reading of its lines makes of them.
struct ReportedFlashPlayer : FlashPlayer {
  explicit ReportedFlashPlayer(const int64_t& now) : now(now) {}
  void play(const std::string&, QSize, bool, QColor) override { reports.played(now); }
  void stop() override { reports.stopped(true); }
  bool isPlaying() override { return reports.playing(now); }
  void say(const std::string& line) {
    if (reports.take(line + "\n", now) && onCleared) onCleared();
  }
  const int64_t& now;
  HelperReports reports;
};

// A movie of 20 frames at 10 a second that stops on its last frame, shown
// until its end after a movie before it: the poll after the helper's second
// line of the last frame moves the show on, whatever the lines of the movie
// before that still come in.
TEST_F(FlashItemsTest, TheLastFrameLinesOfAMovieEndItsItemAtTheNextPoll) {
  int64_t now = 0;
  ReportedFlashPlayer helper(now);
  FlashItems flash(helper, panel, timer, {1024, 768}, true, [this] { ++nextItems; }, 5, [&] { return now; });
  flash.start("/tmp/SSIMG.swf", 2, {{200, 100}}, -1);
  flash.CloseAndStopFlash();
  ASSERT_EQ(flash.start("/tmp/SSIMG.swf", 2, {{200, 100}}, -1), kFlashUntilEndSeconds);
  ASSERT_TRUE(timer.on);
  ASSERT_EQ(timer.interval(), kFlashPollMs);
  // The movie before's last lines, then this one's.
  std::vector<std::string> lines = {"frame 7 20", "frame 7 20", "stopped", "stopped", "playing", "metadata 2 10 0"};
  for (int frame = 1; frame <= 20; ++frame) lines.push_back("frame " + std::to_string(frame) + " 20");
  lines.push_back("frame 20 20");  // the timeline holds
  lines.push_back("frame 20 20");
  int64_t heldAt = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    helper.say(lines[i]);
    if (heldAt < 0 && i > 0 && lines[i] == "frame 20 20" && lines[i - 1] == "frame 20 20") heldAt = now;
    now += 50;
    flash.FlashTimerTimer();  // polls as often as lines come: the first poll after the hold ends it
    if (heldAt < 0) {
      ASSERT_EQ(nextItems, 0) << "ended before its timeline stopped, after " << lines[i];
    } else {
      EXPECT_EQ(nextItems, 1) << "the poll after the movie stopped did not end its item";
      break;
    }
  }
  EXPECT_GE(heldAt, 0);
}

TEST_F(FlashItemsTest, WithoutAPlayerTheStartFailsAndNothingShows) {
  player.missing = true;
  FlashItems flash = make();
  EXPECT_THROW(flash.start("/tmp/SSIMG.swf", 2, {{100, 100}}, -1), FlashError);
  EXPECT_FALSE(flash.FlashShowing);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(timer.on);
}

}  // namespace
}  // namespace lumagrove
