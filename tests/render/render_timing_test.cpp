// SPDX-License-Identifier: GPL-3.0-or-later
// Time in a render: output frames show what the screen showed at their
// moment; a transition's frames last 9 ms each and are sampled at the output
// rate; items stay their display time, counted from the end of their
// transition, as on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <sstream>
#include <vector>

#include "commands.h"
#include "drawing_commands.h"
#include "files.h"
#include "render/render_show.h"
#include "render/render_surface.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

using testing::TempDir;

constexpr int kStepMs = 9;

QImage filled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// Every output frame, one picture each.
struct Frames {
  std::vector<QImage> pictures;
  RenderSurface::FrameSink sink() {
    return [this](const QImage& picture, int64_t count, bool) {
      for (int64_t i = 0; i < count; ++i) pictures.push_back(picture.copy());
    };
  }
};

TEST(RenderTimingTest, FramesBeforeATimeCountTheFramesAtTheRate) {
  struct Case {
    Micros time;
    int fps;
    int64_t frames;
  };
  const Case cases[] = {
      {0, 30, 0},       {1, 30, 1},        {33333, 30, 1},   {33334, 30, 2},
      {1000000, 30, 30}, {1000001, 30, 31}, {9000, 60, 1},    {-5, 30, 0},
      {3600000000, 60, 216000},
  };
  for (const auto& c : cases) EXPECT_EQ(FramesBefore(c.time, c.fps), c.frames) << c.time << " at " << c.fps;
}

TEST(RenderTimingTest, ATransitionsNineMillisecondStepsAreSampledAtTheFrameRate) {
  const QSize size(64, 48);
  const QImage red = filled(size, Qt::red), lime = filled(size, Qt::green);
  constexpr int kEffect = 5, kSteps = 40, kFps = 30;

  // The effect's own frames, as `lumapack effect` draws them.
  std::vector<QImage> steps;
  OffscreenTarget offscreen(red);
  offscreen.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>&) { steps.push_back(image.copy()); });
  DoTransition(offscreen, lime, kEffect, 0, kSteps, true);
  ASSERT_GT(steps.size(), 10u);

  VirtualClock clock;
  Frames frames;
  RenderSurface surface(size, Qt::black, clock, kFps, frames.sink());
  surface.showNow(red);
  clock.advance(1000000);
  surface.setStepTime(kStepMs);
  DoTransition(surface, lime, kEffect, 0, kSteps, true);
  surface.setStepTime(0);
  EXPECT_EQ(clock.now(), 1000000 + static_cast<Micros>(steps.size()) * kStepMs * 1000);
  surface.emitFramesBefore(2000000);
  ASSERT_EQ(frames.pictures.size(), 60u);

  // Frame k at k/30 s shows step floor((k/30 s - 1 s) / 9 ms) of the effect.
  for (int k = 0; k < 60; ++k) {
    const Micros time = Micros{k} * 1000000 / kFps + (Micros{k} * 1000000 % kFps ? 1 : 0);
    const Micros into = time - 1000000;
    const QImage& expected =
        into < 0 ? red : steps[std::min<std::size_t>(into / (kStepMs * 1000), steps.size() - 1)];
    EXPECT_EQ(frames.pictures[k], expected) << "frame " << k;
  }
  // The middle of the slide is neither picture.
  EXPECT_NE(frames.pictures[38], red);
  EXPECT_NE(frames.pictures[38], lime);
}

// Renders a package of three one-colour items from `defaults` (TOML lines)
// and `secondItem` (lines of the second item) at 10 frames a second.
class RenderShowTest : public ::testing::Test {
 protected:
  // With `seconds`, that long, its sound (silence here) counted in `samples`.
  RenderSummary render(const std::string& defaults, const std::string& secondItem, Frames& frames,
                       std::optional<double> seconds = {}, int64_t* samples = nullptr) {
    for (const char* colour : {"red", "lime", "blue"}) {
      filled(QSize(8, 6), QColor(colour)).save(QString::fromStdString((dir_ / (std::string(colour) + ".png")).string()));
    }
    testing::writeText(dir_ / "engine", "#!engine stand-in\n");
    testing::writeText(dir_ / "show.toml", "title = \"Timing\"\n[defaults]\nstretch = 1\n" + defaults +
                                               "\n[[items]]\nfile = \"red.png\"\n[[items]]\nfile = \"lime.png\"\n" +
                                               secondItem + "\n[[items]]\nfile = \"blue.png\"\n");
    std::ostringstream out, errors;
    const std::string package = (dir_ / "show.scr").string();
    EXPECT_EQ(lumapack::run({"build", (dir_ / "show.toml").string(), "-o", package, "--engine",
                             (dir_ / "engine").string()},
                            out, errors, lumapack::InProcessDrawingCommands()),
              0)
        << errors.str();
    RenderRequest request;
    request.packageFile = package;
    request.size = QSize(40, 30);
    request.fps = 10;
    request.mute = !samples;
    request.seconds = seconds;
    RenderOutput output;
    output.pictures = frames.sink();
    if (samples) output.sound = [samples](const StereoSamples& sound) { *samples += sound.size() / 2; };
    RenderShow show(request, output);
    return show.run({});
  }

  // The colour of each frame as "r", "g", "b" or "?" (a mixture).
  static std::string colours(const Frames& frames) {
    std::string text;
    for (const auto& picture : frames.pictures) {
      const QColor left = picture.pixelColor(0, 15), right = picture.pixelColor(39, 15);
      text += left != right ? '?' : left == Qt::red ? 'r' : left == Qt::green ? 'g' : left == Qt::blue ? 'b' : '?';
    }
    return text;
  }

  TempDir dir_;
};

TEST_F(RenderShowTest, EachItemStaysItsOwnDisplayTimeWithoutTransitions) {
  Frames frames;
  const RenderSummary summary = render("seconds = 1\neffects = []", "seconds = 2", frames);
  EXPECT_EQ(colours(frames), "rrrrrrrrrr" "gggggggggggggggggggg" "bbbbbbbbbb");
  EXPECT_EQ(summary.itemsShown, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(summary.duration, 4000000);
}

TEST_F(RenderShowTest, TheDisplayTimeBeginsWhenTheTransitionHasEnded) {
  // 40 pixels at speed 1: 40 steps of 9 ms, then the final repaint.
  Frames frames;
  render("seconds = 1\neffects = [5]\neffect_speed = 1", "", frames);
  const std::string shown = colours(frames);
  // Red for 1 s; the slide for 41 x 9 ms = 0.369 s (frames 10 to 13); green
  // for 1 s from 1.369 s; the second slide from 2.369 s; blue for 1 s from
  // 2.738 s; the end at 3.738 s (38 frames).
  EXPECT_EQ(shown, "rrrrrrrrrr" "????" "gggggggggg" "????" "bbbbbbbbbb") << shown;
}

TEST_F(RenderShowTest, ALengthEndingInATransitionIsKeptToTheFrameInPicturesAndSound) {
  struct Case {
    double seconds;
    int64_t frames;
  };
  // The first slide runs from 1 s to 1.369 s, the second from 2.369 s.
  const Case cases[] = {{1.2, 12}, {1.05, 11}, {2.5, 25}, {0.1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Frames frames;
    int64_t samples = 0;
    const RenderSummary summary = render("seconds = 1\neffects = [5]\neffect_speed = 1", "", frames, c.seconds, &samples);
    EXPECT_EQ(static_cast<int64_t>(frames.pictures.size()), c.frames);
    EXPECT_EQ(summary.frames, c.frames);
    EXPECT_EQ(summary.duration, c.frames * 100000);
    EXPECT_EQ(samples, c.frames * kRenderSampleRate / 10);
  }
}

}  // namespace
}  // namespace lumagrove
