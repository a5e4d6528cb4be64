// SPDX-License-Identifier: GPL-3.0-or-later
// When a Flash movie counts as ended: the monitor's frame lines, the
// ActionScript 3 fallback of one pass, a lost player; and the monitor movie
// itself, read back as a movie of the watched one's stage.
#include "flash/timeline_watch.h"

#include <gtest/gtest.h>

#include "flash/monitor_movie.h"
#include "flash/swf_header.h"

namespace lumagrove {
namespace {

struct WatchCase {
  const char* name;
  std::vector<TimelineReport> reports;
  bool playing;
};

TEST(TimelineWatchTest, FrameLinesTellAStoppedTimeline) {
  const WatchCase cases[] = {
      {"nothing reported yet", {}, true},
      {"advancing", {{1, 4}, {2, 4}, {3, 4}}, true},
      {"held on its last frame", {{3, 4}, {4, 4}, {4, 4}}, false},
      {"held on a middle frame", {{1, 4}, {2, 4}, {2, 4}}, false},
      {"wraps round: a loop", {{3, 4}, {4, 4}, {1, 4}}, true},
      {"moves again after a hold", {{2, 4}, {2, 4}, {3, 4}}, true},
      {"one-frame movie, its clips animate", {{1, 1}, {1, 1}, {1, 1}}, true},
  };
  for (const auto& c : cases) {
    TimelineWatch watch;
    watch.start(0);
    for (const auto& report : c.reports) watch.report(report);
    EXPECT_EQ(watch.playing(0), c.playing) << c.name;
  }
}

TEST(TimelineWatchTest, ActionScript3MoviesPlayOnePass) {
  TimelineWatch watch;
  watch.start(0);
  watch.metadata(40, 20.0, true, 1000);  // 2 s from t = 1 s
  EXPECT_TRUE(watch.playing(2999));
  EXPECT_FALSE(watch.playing(3000));

  TimelineWatch plain;  // ActionScript 1 and 2 movies are left to the frame lines
  plain.metadata(40, 20.0, false, 1000);
  EXPECT_TRUE(plain.playing(100000));

  TimelineWatch single;  // one frame: its clips may play for ever
  single.metadata(1, 20.0, true, 1000);
  EXPECT_TRUE(single.playing(100000));
}

TEST(TimelineWatchTest, ALostPlayerEndsTheMovieAndANewStartForgetsIt) {
  TimelineWatch watch;
  watch.report({2, 4});
  watch.report({2, 4});
  watch.lost();
  EXPECT_FALSE(watch.playing(0));
  watch.start(0);
  EXPECT_TRUE(watch.playing(0));
}

TEST(TimelineWatchTest, APlayerThatTellsNothingHasFailedAfterTheLoadTimeout) {
  TimelineWatch silent;
  silent.start(1000);
  EXPECT_TRUE(silent.playing(1000 + kFlashLoadTimeoutMs - 1));
  EXPECT_FALSE(silent.playing(1000 + kFlashLoadTimeoutMs));

  TimelineWatch heard;  // a movie that reported once may then be quiet (one frame, stopped clips)
  heard.start(1000);
  heard.report({1, 1});
  EXPECT_TRUE(heard.playing(1000 + 10 * kFlashLoadTimeoutMs));
}

TEST(MonitorMovieTest, FrameTracesParsedOthersIgnored) {
  struct Case {
    const char* line;
    std::optional<std::pair<int, int>> report;
  } cases[] = {
      {"lumagrove-frame 3 12", std::pair{3, 12}},
      {"lumagrove-frame  ", std::nullopt},  // level 1 not loaded yet
      {"lumagrove-frame 0 0", std::nullopt},
      {"hello from the movie", std::nullopt},
      {"lumagrove-frames 3 12", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto report = ParseFrameTrace(c.line);
    ASSERT_EQ(report.has_value(), c.report.has_value()) << c.line;
    if (report) {
      EXPECT_EQ(std::pair(report->frame, report->total), *c.report) << c.line;
    }
  }
}

TEST(MonitorMovieTest, TakesTheStageRateAndBackgroundOfTheMovie) {
  SwfHeader movie;
  movie.frameSize = {640, 480};
  movie.frameRate = 24;
  movie.background = 0x123456;
  const std::vector<uint8_t> bytes = MonitorMovie(movie, "app://flash/movie.swf");
  const SwfHeader monitor = ParseSwfHeader(bytes.data(), bytes.size());
  EXPECT_EQ(monitor.frameSize, (SwfFrameSize{640, 480}));
  EXPECT_DOUBLE_EQ(monitor.frameRate, 24);
  EXPECT_EQ(monitor.frameCount, 2);
  EXPECT_FALSE(monitor.actionScript3);
  EXPECT_EQ(monitor.background, 0x123456u);
}

}  // namespace
}  // namespace lumagrove
