// SPDX-License-Identifier: GPL-3.0-or-later
// Video items: where their panel goes, and how the show moves on at the end
// of a clip, through fakes of the player and the panel.
#include "slideshow/video_items.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/random.h"
#include "fake_video.h"

namespace lumagrove {
namespace {

using testing::FakePanel;
using testing::FakeVideoPlayer;

TEST(PlaceMediaPanelTest, FixedModes) {
  struct Case {
    int mode;
    Rect native;
    QSize screen;
    QRect panel;
  };
  // The centred place comes from the movie's own size: left is (1024 - 550) / 2 = 237 and top (768
  // - 400) / 2 = 184. The extra pixel only widens the panel to the right and downwards, to 551 x
  // 401.
  const Case cases[] = {
      // Centred, one pixel wider and higher than the movie.
      {2, {0, 0, 550, 400}, {1024, 768}, {237, 184, 551, 401}},
      {4, {0, 0, 550, 400}, {1024, 768}, {237, 184, 551, 401}},
      // Fitted to the screen from the movie's size plus one.
      {0, {0, 0, 550, 400}, {1024, 768}, {0, 11, 1025, 746}},
      // The whole screen.
      {1, {0, 0, 550, 400}, {1024, 768}, {0, 0, 1024, 768}},
      // Centred modes shrink a movie larger than the screen, as mode 0.
      {2, {0, 0, 2048, 768}, {1024, 768}, {0, 192, 1025, 385}},
      // A movie as large as the screen keeps its size, a pixel over the edges.
      {4, {0, 0, 1024, 768}, {1024, 768}, {0, 0, 1025, 769}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceMediaPanel(c.mode, c.native, c.screen), c.panel) << "mode " << c.mode;
  }
}

// The place is random, so each mode is tried 50 times from a fixed seed. The small panel must lie
// wholly on the screen, its extra pixel included.
TEST(PlaceMediaPanelTest, RandomModesStayOnTheScreen) {
  Randomize(7);
  for (int mode : {3, 5, 9}) {
    for (int round = 0; round < 50; ++round) {
      const QRect small = PlaceMediaPanel(mode, {0, 0, 200, 100}, {800, 600});
      EXPECT_EQ(small.size(), QSize(201, 101));
      EXPECT_TRUE(QRect(0, 0, 800, 600).contains(small)) << "mode " << mode;
      // Too large: fitted to the screen, without the extra pixel.
      const QRect big = PlaceMediaPanel(mode, {0, 0, 1600, 600}, {800, 600});
      // 1600 x 600 is halved to fit the width of 800, giving 800 x 300. That leaves no room
      // sideways, so left is 0, and only the top can vary.
      EXPECT_EQ(big.size(), QSize(800, 300));
      EXPECT_EQ(big.left(), 0);
      EXPECT_TRUE(big.top() >= 0 && big.top() < 300);
    }
  }
}

// Each test builds its VideoItems on these fakes, calls `player.onEnd` to report the end of a
// clip, and reads in `nextItems` how often the show was told to move on.
class VideoItemsTest : public ::testing::Test {
 protected:
  // A real file, so that its deletion can be checked. The unnamed stream is closed at the end of
  // its statement, so the text is on disk before the path is returned.
  std::string clipFile() {
    const std::string path = dir.filePath("clip.mp4").toStdString();
    std::ofstream(path) << "clip";
    return path;
  }
  VideoItems make(int itemCount, bool mute = false) {
    return VideoItems(player, panel, {640, 480}, mute, itemCount, [this] { ++nextItems; });
  }

  QTemporaryDir dir;
  FakeVideoPlayer player;
  FakePanel panel;
  int nextItems = 0;
};

TEST_F(VideoItemsTest, TheClipPlaysInItsPanelAndTheNextItemFollowsItsEnd) {
  VideoItems videos = make(3);
  const std::string clip = clipFile();
  videos.start(clip, 2, player.size);
  EXPECT_TRUE(videos.VideoPlaying);
  EXPECT_TRUE(panel.shown);
  // Mode 2 centres the clip on the 640 x 480 screen: (640 - 320) / 2 = 160 and (480 - 240) / 2 =
  // 120, with one pixel added to width and height.
  EXPECT_EQ(panel.area, QRect(160, 120, 321, 241));
  EXPECT_EQ(player.calls, (std::vector<std::string>{"sound", "play clip.mp4 in 42"}));

  player.onEnd(NotifyValue::Successful);
  EXPECT_EQ(nextItems, 1);
  EXPECT_FALSE(videos.VideoPlaying);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(std::filesystem::exists(clip)) << "the copied-out clip stays behind";
  EXPECT_EQ(player.calls.back(), "close");
}

// Neither value means that the clip is over, so the item must stay as it is: still playing, panel
// shown, no move to the next item.
TEST_F(VideoItemsTest, NotificationsThatAreNoEndAreIgnored) {
  VideoItems videos = make(3);
  videos.start(clipFile(), 2, player.size);
  for (NotifyValue value : {NotifyValue::Superseded, NotifyValue::Aborted}) player.onEnd(value);
  EXPECT_EQ(nextItems, 0);
  EXPECT_TRUE(videos.VideoPlaying);
  EXPECT_TRUE(panel.shown);
}

// With other items to go to, a failure moves the show on just as a normal end does; otherwise the
// show would stand still on a broken clip.
TEST_F(VideoItemsTest, AClipThatFailsWhilePlayingMovesTheShowOn) {
  VideoItems videos = make(3);
  videos.start(clipFile(), 2, player.size);
  player.onEnd(NotifyValue::Failure);
  EXPECT_EQ(nextItems, 1);
  EXPECT_FALSE(videos.VideoPlaying);
}

// With one item, moving on would mean the same clip again, so a failure cleans up the panel and
// the file but doesn't ask for the next item.
TEST_F(VideoItemsTest, TheOnlyItemFailingIsNotPlayedAgainAndAgain) {
  VideoItems videos = make(1);
  const std::string clip = clipFile();
  videos.start(clip, 1, player.size);
  player.onEnd(NotifyValue::Failure);
  EXPECT_EQ(nextItems, 0) << "the failed clip would be loaded again at once";
  EXPECT_FALSE(videos.VideoPlaying);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(std::filesystem::exists(clip));
}

// An item count of 1 makes the player repeat the clip by itself. Mode 1 fills the screen exactly,
// without the extra pixel.
TEST_F(VideoItemsTest, TheOnlyItemRepeatsAndMuteSilencesIt) {
  VideoItems videos = make(1, /*mute=*/true);
  videos.start(clipFile(), 1, player.size);
  EXPECT_EQ(player.calls, (std::vector<std::string>{"muted", "play clip.mp4 in 42 repeating"}));
  EXPECT_EQ(panel.area, QRect(0, 0, 640, 480));
}

TEST_F(VideoItemsTest, AClipThePlayerRefusesLeavesNoPanelAndNoFile) {
  VideoItems videos = make(3);
  const std::string clip = clipFile();
  player.unplayable = true;
  // start() owns the clip file from the call on, even when it throws: it has to hide the panel and
  // delete the file before the error reaches the caller.
  EXPECT_THROW(videos.start(clip, 2, player.size), MediaError);
  EXPECT_FALSE(videos.VideoPlaying);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(std::filesystem::exists(clip));
}

TEST_F(VideoItemsTest, StopClosesHidesAndDeletesAndALateEndDoesNotMoveOn) {
  VideoItems videos = make(3);
  const std::string clip = clipFile();
  videos.start(clip, 2, player.size);
  videos.stop();
  EXPECT_FALSE(videos.VideoPlaying);
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(std::filesystem::exists(clip));
  // The player may report an end after the stop. The show has already left the item, so this must
  // not move it on a second time.
  player.onEnd(NotifyValue::Successful);
  EXPECT_EQ(nextItems, 0);
}

}  // namespace
}  // namespace lumagrove
