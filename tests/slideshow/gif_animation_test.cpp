// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIFs: frames composed by their disposal, checked against another
// tool's composition, and the frame schedule the show keeps.
#include "slideshow/gif_animation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio.h"
#include "files.h"
#include "pictures.h"
#include "slideshow/drawing.h"
#include "slideshow/picture_loader.h"
#include "fake_timer.h"

namespace lumagrove {
namespace {

using testing::AnimatedFrame;
using testing::TempDir;

// A GIF of 40 x 30 whose four frames use every disposal: the first covers
// the canvas, the second is given back to the background, the third
// restores what was under it, and two of them have a transparent hole.
std::vector<AnimatedFrame> disposalFrames() {
  return {{QRect(0, 0, 40, 30), 0, 10, 1},
          {QRect(10, 5, 20, 15), 1, 20, 2, true},
          {QRect(20, 15, 20, 15), 2, 30, 3, true},
          {QRect(5, 15, 10, 10), 3, 40, 0}};
}

TEST(GifFramesTest, DisposalMatchesAnotherToolsComposition) {
  TempDir dir;
  testing::writeAnimatedGif(dir / "anim.gif", {40, 30}, disposalFrames(), 0);
  ASSERT_EQ(testing::runProgram({"convert", (dir / "anim.gif").string(), "-coalesce", (dir / "ref-%d.png").string()}),
            0);
  GifFrames gif((dir / "anim.gif").string());
  ASSERT_EQ(gif.frameCount(), 4);
  EXPECT_EQ(gif.canvas(), QRect(0, 0, 40, 30));
  for (int pass = 0; pass < 2; ++pass) {  // and again from the start, as a loop does
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(::testing::Message() << "pass " << pass << ", frame " << k);
      QImage reference(QString::fromStdString((dir / ("ref-" + std::to_string(k) + ".png")).string()));
      reference = reference.convertToFormat(QImage::Format_ARGB32);
      const QImage& ours = gif.compose(k);
      int wrong = 0;
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
          QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
          // Where both are transparent the colour does not matter.
          bool same = qAlpha(a) == 0 && qAlpha(b) == 0 ? true : a == b;
          if (!same && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << a << " vs " << b;
        }
      }
    }
  }
}

TEST(GifFramesTest, DelaysLoopsAndTheCanvasOfTheFramesAlone) {
  TempDir dir;
  testing::writeAnimatedGif(dir / "a.gif", {1000, 1000}, {{QRect(100, 200, 8, 6), 0, 7}, {QRect(104, 203, 8, 6), 1, 0}},
                            3);
  GifFrames gif((dir / "a.gif").string());
  EXPECT_EQ(gif.canvas(), QRect(100, 200, 12, 9));  // not the claimed screen
  EXPECT_EQ(gif.delayMs(0), 70);
  EXPECT_EQ(gif.delayMs(1), 0);
  EXPECT_EQ(gif.loopCount(), 3);
  testing::writeAnimatedGif(dir / "b.gif", {10, 10}, {{QRect(0, 0, 10, 10), 0}}, -1);
  EXPECT_EQ(GifFrames((dir / "b.gif").string()).loopCount(), -1);
}

TEST(GifFramesTest, FramesLandWhereTheyLieOnTheLogicalScreen) {
  // A screen of 300 x 100 whose first frame starts at x = 200 and whose
  // second lies at its left: the canvas is the whole screen, as browsers show it.
  TempDir dir;
  testing::writeAnimatedGif(dir / "strip.gif", {300, 100}, {{QRect(200, 0, 100, 100), 0}, {QRect(0, 0, 150, 50), 2}},
                            0);
  GifFrames gif((dir / "strip.gif").string());
  EXPECT_EQ(gif.canvas(), QRect(0, 0, 300, 100));
  const QImage& first = gif.compose(0);
  EXPECT_EQ(first.pixel(250, 50), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(first.pixel(50, 25)), 0) << "nothing has drawn there yet";
  const QImage& second = gif.compose(1);
  EXPECT_EQ(second.pixel(50, 25), qRgb(0, 0, 255));
  EXPECT_EQ(second.pixel(250, 50), qRgb(255, 0, 0));
}

TEST(GifFramesTest, AnAbandonedGifComposesNothingMore) {
  TempDir dir;
  testing::writeAnimatedGif(dir / "a.gif", {10, 10}, {{QRect(0, 0, 10, 10), 0}, {QRect(0, 0, 10, 10), 1}}, 0);
  GifFrames gif((dir / "a.gif").string());
  EXPECT_EQ(gif.compose(0).pixel(5, 5), qRgb(255, 0, 0));
  gif.abandon();
  EXPECT_THROW(gif.compose(1), PictureError);
}

using testing::FakeTimer;

// Remembers every frame the animation puts on the screen.
class RecordingSurface : public ShowSurface {
 public:
  explicit RecordingSurface(QSize size) : screen(size, QImage::Format_ARGB32) { screen.fill(Qt::black); }
  QSize surfaceSize() const override { return screen.size(); }
  const QImage& bitmap() const override { return screen; }
  void setBitmapHeld(const QImage&) override {}
  void showNow(const QImage& picture) override { screen = picture; }
  QSize targetSize() const override { return screen.size(); }
  QImage snapshot() const override { return screen; }
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) override {
    for (int y = 0; y < to.height(); ++y) {
      for (int x = 0; x < to.width(); ++x) screen.setPixel(to.x() + x, to.y() + y, bitmap.pixel(from.x() + x, from.y() + y));
    }
  }
  void frameEnded() override { ++frames; }
  QImage screen;
  int frames = 0;
};

class GifAnimationTest : public ::testing::Test {
 protected:
  // Runs the animation for `ticks` timer events; the intervals it asked for.
  std::vector<int> schedule(int ticks) {
    std::vector<int> intervals;
    animation_.AnimateGif();
    if (timer_.on) intervals.push_back(timer_.ms);
    for (int i = 0; i < ticks && timer_.on; ++i) {
      animation_.GifTimerTimer();
      if (timer_.on) intervals.push_back(timer_.ms);
    }
    return intervals;
  }
  void load(const std::vector<AnimatedFrame>& frames, int loops, QSize screen = {60, 40}) {
    testing::writeAnimatedGif(dir_ / "g.gif", {20, 10}, frames, loops);
    animation_.LoadGif((dir_ / "g.gif").string());
    backdrop_ = QImage(screen, QImage::Format_ARGB32);
    backdrop_.fill(qRgb(1, 2, 3));
    surface_ = std::make_unique<RecordingSurface>(screen);
    animation_.setStage(*surface_, backdrop_, Rect{10, 5, 50, 25}, 0);
  }

  TempDir dir_;
  FakeTimer timer_;
  GifAnimation animation_{timer_, GifAnimation::LateFrames::WaitForThem};
  QImage backdrop_;
  std::unique_ptr<RecordingSurface> surface_;
};

TEST_F(GifAnimationTest, EachFrameStaysForItsOwnDelay) {
  // 100, 200 and 300 ms, looping: frame 0 again after 1 ms, then each frame
  // for its own delay, round and round.
  load({{QRect(0, 0, 20, 10), 0, 10}, {QRect(0, 0, 20, 10), 1, 20}, {QRect(0, 0, 20, 10), 2, 30}}, 0);
  EXPECT_EQ(schedule(7), (std::vector<int>{1, 100, 200, 300, 100, 200, 300, 100}));
  EXPECT_EQ(surface_->frames, 7);
}

TEST_F(GifAnimationTest, AShortDelayIsShownAsATenthOfASecond) {
  load({{QRect(0, 0, 20, 10), 0, 0}, {QRect(0, 0, 20, 10), 1, 1}, {QRect(0, 0, 20, 10), 2, 5}}, 0);
  EXPECT_EQ(schedule(4), (std::vector<int>{1, 100, 100, 50, 100}));
}

TEST_F(GifAnimationTest, WithoutLoopingItStopsOnItsLastFrame) {
  load({{QRect(0, 0, 20, 10), 0, 10}, {QRect(0, 0, 20, 10), 2, 10}}, -1);
  EXPECT_EQ(schedule(10), (std::vector<int>{1, 100}));
  EXPECT_FALSE(timer_.on);
  // The last frame, blue, stays inside the item's rectangle over the backdrop.
  EXPECT_EQ(surface_->screen.pixel(30, 15), qRgb(0, 0, 255));
  EXPECT_EQ(surface_->screen.pixel(5, 5), qRgb(0, 0, 0));  // outside the rectangle nothing is drawn
}

TEST_F(GifAnimationTest, ALoopCountPlaysThatManyMorePasses) {
  load({{QRect(0, 0, 20, 10), 0, 10}, {QRect(0, 0, 20, 10), 1, 10}}, 2);
  // Three passes of two frames, then the last stays.
  EXPECT_EQ(schedule(20).size(), 6u);
}

TEST_F(GifAnimationTest, AOneFrameGifIsNeverAnimated) {
  load({{QRect(0, 0, 20, 10), 0, 10}}, 0);
  EXPECT_TRUE(schedule(5).empty());
  EXPECT_EQ(surface_->frames, 0);
}

TEST_F(GifAnimationTest, TransparentPixelsShowTheBackdropAndFlagsApplyToEveryFrame) {
  // Frame 0 is given back to the background, so frame 1's hole shows nothing of it.
  load({{QRect(0, 0, 20, 10), 0, 10, 2}, {QRect(0, 0, 20, 10), 1, 10, 2, true}}, 0);
  animation_.setStage(*surface_, backdrop_, Rect{10, 5, 50, 25}, 4);  // grey
  schedule(2);
  // Frame 1 drawn: grey green around its hole, the backdrop in the hole.
  const QRgb edge = surface_->screen.pixel(12, 7);
  EXPECT_EQ(qRed(edge), qGreen(edge));
  EXPECT_EQ(qGreen(edge), qBlue(edge));
  EXPECT_GT(qRed(edge), 100);
  EXPECT_EQ(surface_->screen.pixel(30, 15), qRgb(1, 2, 3));
}

TEST_F(GifAnimationTest, TheFileMayGoWhileItPlaysRoundAndRound) {
  // The item's copied-out file is removed once it shows; the frames, read
  // from the open file, keep coming, and the second pass starts over.
  load({{QRect(0, 0, 20, 10), 0, 10}, {QRect(0, 0, 20, 10), 1, 10}, {QRect(0, 0, 20, 10), 2, 10}}, 0);
  std::filesystem::remove(dir_ / "g.gif");
  animation_.AnimateGif();
  std::vector<QRgb> shown;
  for (int tick = 0; tick < 7; ++tick) {
    animation_.GifTimerTimer();
    shown.push_back(surface_->screen.pixel(30, 15));
  }
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
  EXPECT_EQ(shown, (std::vector<QRgb>{red, green, blue, red, green, blue, red}));
}

TEST_F(GifAnimationTest, StopGifEndsTheAnimation) {
  load({{QRect(0, 0, 20, 10), 0, 10}, {QRect(0, 0, 20, 10), 1, 10}}, 0);
  animation_.AnimateGif();
  animation_.StopGif();
  EXPECT_FALSE(timer_.on);
  animation_.GifTimerTimer();
  EXPECT_EQ(surface_->frames, 0);
}

TEST(GifAnimationLateFramesTest, AFrameNotReadyIsLookedForAgainAndTheOneBeforeStays) {
  // Frames of 16 megapixels take longer to decode than the main thread
  // waits for one, on any machine.
  TempDir dir;
  testing::writeAnimatedGif(dir / "big.gif", {4000, 4000},
                            {{QRect(0, 0, 4000, 4000), 0}, {QRect(0, 0, 4000, 4000), 1}}, 0);
  FakeTimer timer;
  GifAnimation animation(timer);
  animation.LoadGif((dir / "big.gif").string());
  QImage backdrop(64, 48, QImage::Format_ARGB32);
  backdrop.fill(Qt::black);
  RecordingSurface surface(backdrop.size());
  animation.setStage(surface, backdrop, Rect{0, 0, 64, 48}, 0);
  animation.AnimateGif();
  animation.GifTimerTimer();
  EXPECT_EQ(surface.frames, 0) << "the main thread waited for the frame";
  EXPECT_EQ(animation.GifFrame, 0);
  EXPECT_TRUE(timer.on);
  EXPECT_EQ(timer.ms, GifAnimation::kFrameRetryMs);
  // Stopping abandons the frame being drawn; nothing more comes.
  animation.StopGif();
  EXPECT_FALSE(timer.on);
  animation.GifTimerTimer();
  EXPECT_EQ(surface.frames, 0);
}

}  // namespace
}  // namespace lumagrove
