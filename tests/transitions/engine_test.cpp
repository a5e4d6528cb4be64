#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

#include "transitions/catalogue.h"
#include "transitions/offscreen_target.h"
#include "transitions/slides.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

// Two clearly different pictures: the old one dark and striped, the new one
// a light gradient, so that any pixel left from the old shows.
QImage oldPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, (x / 3) % 2 ? qRgb(10, 10, 40) : qRgb(40, 10, 10));
  }
  return image;
}

QImage newPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(200 + x % 50, 150 + y % 100, 255));
  }
  return image;
}

struct EffectRun {
  int frames = 0;  // frame ends seen, the final repaint's included
  std::vector<std::vector<RecordedCopy>> copies;
  QImage last;
};

// Runs `effect` to its end on an offscreen target, frame time 0.
EffectRun runEffect(int effect, QSize size, int steps) {
  OffscreenTarget target(oldPicture(size));
  EffectRun run;
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>& copies) {
    ++run.frames;
    run.copies.push_back(copies);
    run.last = image;
  });
  DoTransition(target, newPicture(size), effect, 0, steps, true);
  EXPECT_FALSE(TransBusy);
  EXPECT_EQ(TransThread.load(), nullptr);
  run.last = target.image();
  return run;
}

int expectedFrames(int kind, int n) {
  if (kind == 14 || kind == 16 || kind == 19 || kind == 20) return n + 9 * (n / 4);
  if (kind == 10) return n + 1;
  return n;
}

TEST(SlideEffectsTest, EveryKindEndsOnTheNewPictureAfterItsFrames) {
  for (QSize size : {QSize(1024, 768), QSize(1025, 601), QSize(7, 5)}) {
    for (int n : {4, 32, 256}) {
      // Under the thread sanitizer the large pictures run with few steps only.
      if (size.width() > 1000 && n > 4 && qEnvironmentVariableIsSet("LUMAGROVE_QUICK")) continue;
      for (int kind = 1; kind <= 22; ++kind) {
        SCOPED_TRACE(::testing::Message() << "effect " << kind << " on " << size.width() << "x" << size.height()
                                          << ", n = " << n);
        EffectRun run = runEffect(kind, size, n);
        EXPECT_EQ(run.frames, expectedFrames(kind, n) + 1);  // and the final repaint
        EXPECT_EQ(run.last, newPicture(size));
      }
    }
  }
}

TEST(SlideEffectsTest, SlideFromLeftWithFourStepsOn1024) {
  EffectRun run = runEffect(5, {1024, 768}, 4);
  ASSERT_EQ(run.copies.size(), 5u);
  const int offsets[] = {-768, -512, -256, 0};
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_EQ(run.copies[frame].size(), 1u);
    const RecordedCopy& copy = run.copies[frame][0];
    EXPECT_EQ(copy.to.left() - copy.from.left(), offsets[frame]) << "frame " << frame;  // target x = bitmap x + offset
    EXPECT_EQ(copy.to.left(), 0);
    EXPECT_EQ(copy.to.width(), 1024 + offsets[frame]);
  }
}

TEST(SlideEffectsTest, GeometryOfOddSizesAndStaggeredStrips) {
  QImage bitmap(1025, 601, QImage::Format_ARGB32);
  SlideSet door = MakeSlides(9, 1025, 601, 32, &bitmap, &bitmap);
  ASSERT_EQ(door.slides.size(), 2u);
  EXPECT_EQ(door.slides[0].FX, -512);
  EXPECT_EQ(door.slides[0].FRight, 512);
  EXPECT_EQ(door.slides[1].FX, 512);
  EXPECT_EQ(door.slides[1].FLeft, 512);

  SlideSet jaws = MakeSlides(13, 1025, 601, 32, &bitmap, &bitmap);
  ASSERT_EQ(jaws.slides.size(), 10u);
  EXPECT_EQ(jaws.slides[0].FLeft, 0);
  EXPECT_EQ(jaws.slides[0].FRight, 102);
  EXPECT_EQ(jaws.slides[1].FLeft, 102);
  EXPECT_EQ(jaws.slides[1].FRight, 205);
  EXPECT_EQ(jaws.slides[9].FRight, 1025);

  SlideSet falling = MakeSlides(14, 1024, 768, 32, &bitmap, &bitmap);
  for (auto& slide : falling.slides) slide.Step();
  EXPECT_FALSE(falling.slides[0].FSrcRect == Rect{});  // the first column shows from the first frame
  EXPECT_TRUE(falling.slides[9].FSrcRect == Rect{});   // the last is still above the screen
  EXPECT_EQ(falling.slides[9].FCount, 32 + 9 * 8 - 1);
}

TEST(SlideEffectsTest, DoorOpenMovesTheOldHalvesAndEndsThroughTheFinalRepaint) {
  EffectRun run = runEffect(10, {200, 100}, 8);
  ASSERT_GE(run.copies.size(), 2u);
  bool oldCopied = false;
  for (const auto& copy : run.copies[0]) oldCopied = oldCopied || copy.source == CopySource::Old;
  EXPECT_TRUE(oldCopied);
  // The first frame shows the old halves unmoved.
  for (const auto& copy : run.copies[0]) {
    if (copy.source == CopySource::Old) {
      EXPECT_EQ(copy.from, copy.to);
    }
  }
  EXPECT_EQ(run.last, newPicture({200, 100}));
}

TEST(EngineTest, EffectZeroCopiesAtOnce) {
  OffscreenTarget target(oldPicture({50, 40}));
  EXPECT_FALSE(DoTransition(target, newPicture({50, 40}), 0, 9, 32, false));
  EXPECT_EQ(target.image(), newPicture({50, 40}));
  EXPECT_FALSE(TransBusy);
  EXPECT_EQ(TransThread.load(), nullptr);
}

TEST(EngineTest, AnEffectOutsideTheCatalogueBecomesARandomOne) {
  EffectRun run = runEffect(200, {64, 48}, 8);
  EXPECT_GT(run.frames, 0);
  EXPECT_EQ(run.last, newPicture({64, 48}));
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
  // completion; whoever waits for the end must wait for that as well. Once
  // the final repaint is served, the main thread stops serving and waits for
  // the worker alone: its completion is then still queued.
  int queuedSeen = 0;
  for (int run = 0; run < 20; ++run) {
    OffscreenTarget target(oldPicture({40, 30}));
    bool finalFrame = false;
    int frames = 0;
    target.observeFrames([&](const QImage&, const std::vector<RecordedCopy>&) { finalFrame = ++frames == 5; });
    int finished = 0;
    ASSERT_TRUE(DoTransition(target, newPicture({40, 30}), 5, 0, 4, false, [&] { ++finished; }));
    ASSERT_TRUE(serveUntil([&] { return finalFrame; }));
    while (TransBusy) std::this_thread::yield();
    if (finished == 0) {
      ++queuedSeen;
      EXPECT_TRUE(TransitionRunning()) << "run " << run;
    }
    ASSERT_TRUE(serveUntil([&] { return !TransitionRunning(); }));
    EXPECT_EQ(finished, 1) << "run " << run;
  }
  EXPECT_GT(queuedSeen, 0) << "no run caught its completion still queued";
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
