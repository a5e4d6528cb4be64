// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

#include "effect_runs.h"
#include "settings/panel_model.h"
#include "transitions/catalogue.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

using testing::EffectRun;
using testing::newPicture;
using testing::oldPicture;
using testing::runEffect;

TEST(EngineTest, EffectZeroCopiesAtOnce) {
  OffscreenTarget target(oldPicture({50, 40}));
  EXPECT_FALSE(DoTransition(target, newPicture({50, 40}), 0, 9, 32, false));
  EXPECT_EQ(target.image(), newPicture({50, 40}));
  EXPECT_FALSE(TransBusy);
  EXPECT_EQ(TransThread.load(), nullptr);
}

TEST(EngineTest, AnEffectOutsideTheCatalogueBecomesARandomOne) {
  std::set<int> drawn;
  for (int i = 0; i < 40; ++i) {
    EffectRun run = runEffect(200, {64, 48}, 8);
    ASSERT_TRUE(IsEffectNumber(run.effect)) << run.effect;
    drawn.insert(run.effect);
    // It is that effect which ran: the same copies, frame by frame, as the
    // effect asked for by its number.
    EXPECT_EQ(testing::copiesOf(run), testing::copiesOf(runEffect(run.effect, {64, 48}, 8))) << "effect " << run.effect;
    EXPECT_EQ(run.last, newPicture({64, 48}));
  }
  EXPECT_GT(drawn.size(), 10u);  // not always the same one
}

// Serves the main thread until `done` holds; false when it does not within 10 s.
bool serveUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

TEST(EngineTest, SkipEndsWithinAFrameOnTheNewPicture) {
  OffscreenTarget target(oldPicture({300, 200}));
  int frames = 0;
  target.observeFrames([&](const QImage&, const std::vector<RecordedCopy>&) { ++frames; });
  int finished = 0;
  DoTransition(target, newPicture({300, 200}), 5, 200, 256, false, [&] { ++finished; });
  ASSERT_TRUE(serveUntil([&] { return frames >= 1; }));
  TransSkip = true;
  ASSERT_TRUE(serveUntil([&] { return finished > 0; }));
  EXPECT_FALSE(TransBusy);
  EXPECT_LE(frames, 3);  // the frame that was waiting, and the final repaint
  EXPECT_EQ(target.image(), newPicture({300, 200}));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished, 1);
}

TEST(EngineTest, AbortWithoutRepaintLeavesTheLastFrameAndFinishesOnceOnTheMainThread) {
  OffscreenTarget target(oldPicture({300, 200}));
  int frames = 0;
  QImage lastFrame;
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>&) {
    ++frames;
    lastFrame = image;
  });
  int finished = 0;
  bool onMainThread = false;
  DoTransition(target, newPicture({300, 200}), 5, 200, 256, false, [&] {
    ++finished;
    onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
  });
  ASSERT_TRUE(serveUntil([&] { return frames >= 2; }));
  TransNoRepaint = true;
  TransAbort = true;
  ASSERT_TRUE(serveUntil([&] { return finished > 0; }));
  EXPECT_FALSE(TransBusy);
  QCoreApplication::processEvents();
  TransNoRepaint = false;  // it is never cleared by the engine; the next tests need it off
  EXPECT_LE(frames, 3);
  EXPECT_EQ(target.image(), lastFrame);
  EXPECT_NE(target.image(), newPicture({300, 200}));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(onMainThread);
}

TEST(EngineTest, AWorkerThatCannotStartShowsThePictureAndLeavesNothingBusy) {
  SetWorkerLauncher([](std::function<void()>) { throw std::system_error(EAGAIN, std::generic_category(), "thread"); });
  OffscreenTarget target(oldPicture({60, 40}));
  int finished = 0;
  bool started = DoTransition(target, newPicture({60, 40}), 5, 9, 16, false, [&] { ++finished; });
  SetWorkerLauncher({});
  EXPECT_FALSE(started);
  EXPECT_FALSE(TransBusy);
  EXPECT_FALSE(TransitionRunning());
  EXPECT_EQ(TransThread.load(), nullptr);
  EXPECT_EQ(target.image(), newPicture({60, 40}));
  QCoreApplication::processEvents();
  EXPECT_EQ(finished, 0);
  // The next transition runs as usual.
  EXPECT_TRUE(DoTransition(target, oldPicture({60, 40}), 5, 0, 4, true));
  EXPECT_EQ(target.image(), oldPicture({60, 40}));
}

TEST(EngineTest, ATransitionRunsUntilItsCompletionHasRun) {
  // The worker clears TransBusy before the main thread has run its
  // completion; whoever waits for the end must wait for that as well. The
  // main thread serves its events one pass at a time until the final
  // repaint has reached the target, then waits for the worker alone: the
  // completion the worker posts meanwhile waits for the next pass.
  for (int run = 0; run < 5; ++run) {
    OffscreenTarget target(oldPicture({40, 30}));
    bool finalFrame = false;
    int frames = 0;
    target.observeFrames([&](const QImage&, const std::vector<RecordedCopy>&) { finalFrame = ++frames == 5; });
    int finished = 0;
    ASSERT_TRUE(DoTransition(target, newPicture({40, 30}), 5, 0, 4, false, [&] { ++finished; }));
    QElapsedTimer clock;
    clock.start();
    while (!finalFrame && clock.elapsed() < 10000) QCoreApplication::processEvents();
    ASSERT_TRUE(finalFrame);
    while (TransBusy) std::this_thread::yield();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(TransitionRunning()) << "run " << run;
    ASSERT_TRUE(serveUntil([&] { return !TransitionRunning(); }));
    EXPECT_EQ(finished, 1) << "run " << run;
  }
}

TEST(CatalogueTest, NamesStepCountsAndTheRandomChoice) {
  EXPECT_EQ(EffectName(1), "Slide From Up Left");
  EXPECT_EQ(EffectName(22), "Blinds Slide Left");
  EXPECT_EQ(EffectName(120), "Fade Unfold From Bottom");
  EXPECT_EQ(EffectName(89), EffectName(90));
  EXPECT_EQ(EffectName(0), "");
  EXPECT_EQ(EffectName(121), "");

  const int at800[] = {800, 600, 400, 200, 100, 60, 40, 20, 8, 4};
  const int at1024[] = {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4};
  for (int speed = 1; speed <= 10; ++speed) {
    EXPECT_EQ(StepCount(800, speed), at800[speed - 1]);
    EXPECT_EQ(StepCount(1024, speed), at1024[speed - 1]);
  }
  EXPECT_EQ(StepCount(1280, 4), 320);
  EXPECT_EQ(StepCount(1366, 4), 340);
  EXPECT_EQ(StepCount(30, 10), 4);  // below 4 is raised to 4

  EXPECT_EQ(RandomEffect(""), 0);
  EXPECT_EQ(RandomEffect("\x07"), 7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandomEffect("\x01\x05\x0c"));
  EXPECT_EQ(seen, (std::set<int>{1, 5, 12}));
}

TEST(CatalogueTest, SelectionStringsAndTheCheckList) {
  EffectChecks rows{};
  StringToEffects(std::string("\x03\x01\x00\x79", 4), rows);
  EXPECT_TRUE(rows[0] && rows[2]);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), true), 2);
  EXPECT_EQ(EffectsToString(rows), "\x01\x03");
}

}  // namespace
}  // namespace lumagrove
