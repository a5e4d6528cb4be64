// SPDX-License-Identifier: GPL-3.0-or-later
// The screen paced to its monitor's refresh: at each presented refresh it
// shows exactly the frame of the step due then, as the offscreen target
// records it, and the last frame is always presented.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "effect_runs.h"
#include "platform/presentation_pacer.h"
#include "platform/stretch_copy.h"
#include "transitions/catalogue.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

using testing::newPicture;
using testing::oldPicture;

// Microseconds between two steps' ends: the shortest frame time a show uses.
constexpr int64_t kStepTime = 9000;

// A screen as the show's window is one: a frame's copies reach a picture at
// once, the picture reaches the screen through the pacer. The clock is fake:
// frame k ends at k * kStepTime, and a refresh due before then runs before
// frame k's copies, as the window's event loop runs it between two frames.
class PacedScreen final : public TransitionTarget {
 public:
  struct Presentation {
    int64_t time;
    QImage image;
  };

  PacedScreen(const QImage& initial, double rate)
      : picture_(initial.convertToFormat(QImage::Format_ARGB32)),
        pacer_(
            rate, [this] { return now_; }, [this](int64_t wait) { due_ = now_ + wait; },
            [this] { presented.push_back({now_, picture_.copy()}); }) {}

  QSize targetSize() const override { return picture_.size(); }
  QImage snapshot() const override { return picture_; }
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) override {
    beginFrame();
    if (from.isEmpty() || to.isEmpty()) return;
    StretchCopy(picture_, bitmap, from, to);
    changed_ = true;
  }
  void frameEnded() override {
    beginFrame();
    if (changed_) pacer_.frameReady(), ++framesDrawn;
    changed_ = inFrame_ = false;
    ++frames;
  }
  // The frame being drawn arrives at its step's end, the next one a step later.
  bool showsFrame(int64_t, int64_t) const override {
    return pacer_.presentsAt(frames * kStepTime) < (frames + 1) * kStepTime;
  }
  // The refresh still scheduled after the last frame.
  void runLastRefresh() { runRefreshBefore(INT64_MAX); }

  int frames = 0;       // frame ends, drawn or left out
  int framesDrawn = 0;  // frame ends that changed the picture
  std::vector<Presentation> presented;
  int64_t interval() const { return pacer_.intervalMicroseconds(); }

 private:
  void beginFrame() {
    if (inFrame_) return;
    inFrame_ = true;
    runRefreshBefore(frames * kStepTime);
    now_ = frames * kStepTime;
  }
  void runRefreshBefore(int64_t time) {
    if (!due_ || *due_ >= time) return;
    now_ = *std::exchange(due_, std::nullopt);
    pacer_.refreshDue();
  }

  QImage picture_;
  PresentationPacer pacer_;
  int64_t now_ = 0;
  std::optional<int64_t> due_;
  bool inFrame_ = false;
  bool changed_ = false;
};

// Runs `effect` on a screen paced at `rate` and checks every presentation
// against the frames the offscreen target records for the same run: each
// refresh shows the step due then, refreshes are at least a refresh apart,
// the last frame is presented. Returns the screen.
std::unique_ptr<PacedScreen> checkPacedRun(int effect, double rate) {
  const QSize size(64, 48);
  const int steps = 64;
  RandomizeReproducibly(40);
  const testing::EffectRun truth = testing::runEffect(effect, size, steps, true);
  EXPECT_GT(truth.frames, 4);

  RandomizeReproducibly(40);
  auto screen = std::make_unique<PacedScreen>(oldPicture(size), rate);
  DoTransition(*screen, newPicture(size), effect, 0, steps, false);
  while (TransitionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  screen->runLastRefresh();

  EXPECT_EQ(screen->frames, truth.frames);
  if (screen->presented.empty()) {
    ADD_FAILURE() << "nothing presented";
    return screen;
  }
  const int64_t interval = std::llround(1e6 / (rate > 0 ? rate : 60.0));
  EXPECT_EQ(screen->interval(), interval);
  int64_t previous = -interval;
  for (const auto& shown : screen->presented) {
    // After the last step, the last frame is due.
    const auto due = std::min(static_cast<std::size_t>(shown.time / kStepTime), truth.images.size() - 1);
    EXPECT_EQ(shown.image, truth.images[due]) << "refresh at " << shown.time << " us, step " << due;
    EXPECT_GE(shown.time - previous, interval) << "two presentations within one refresh";
    previous = shown.time;
  }
  EXPECT_EQ(screen->presented.back().image, truth.last);
  return screen;
}

struct PacingCase {
  int effect;
  double reportedRate;  // 0: the server reports none
  bool everyStepShown;  // the monitor refreshes more often than steps come
};

// 96 (random horizontal lines) builds on its earlier steps; 115 (crossfade)
// draws each step from the two pictures alone, and leaves out what is not seen.
const PacingCase kCases[] = {
    {96, 60.0, false}, {96, 0.0, false}, {96, 50.0, false}, {96, 144.0, true},
    {115, 60.0, false}, {115, 0.0, false}, {115, 75.0, false}, {115, 144.0, true},
};

TEST(PresentationTest, EachRefreshShowsTheStepDueThenAndTheLastFrameIsPresented) {
  for (const PacingCase& c : kCases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " at " + std::to_string(c.reportedRate) + " Hz");
    const auto screen = checkPacedRun(c.effect, c.reportedRate);
    const auto shown = static_cast<int64_t>(screen->presented.size());
    if (c.everyStepShown) {
      EXPECT_EQ(shown, screen->frames);
      EXPECT_EQ(screen->framesDrawn, screen->frames);
    } else {
      // One presentation a refresh from the first step's end to a refresh after the last's.
      EXPECT_LE(shown, (screen->frames - 1) * kStepTime / screen->interval() + 2);
      EXPECT_LT(shown, screen->frames);
    }
  }
}

// Every effect whose family draws each frame whole, at 60 Hz: the frames it
// leaves out are never due at a refresh, and about every other one is left out.
TEST(PresentationTest, FramesLeftOutAreNeverDueAtARefresh) {
  int checked = 0;
  for (const CatalogueRow& row : Catalogue()) {
    if (!DrawsEachFrameWhole(row)) continue;
    SCOPED_TRACE("effect " + std::to_string(row.effect));
    const auto screen = checkPacedRun(row.effect, 60.0);
    EXPECT_LT(screen->framesDrawn, screen->frames * 3 / 4) << "too few frames left out";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace lumagrove
