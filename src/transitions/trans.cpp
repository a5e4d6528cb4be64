// SPDX-License-Identifier: GPL-3.0-or-later
#include "transitions/trans.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "base/random.h"
#include "base/steady_time.h"
#include "transitions/catalogue.h"

// Work handed to the main thread goes through Qt's event queue, which the
// thread sanitizer cannot see into; these tell it where the hand-over is.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMAGROVE_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define LUMAGROVE_TSAN 1
#endif
#ifdef LUMAGROVE_TSAN
#include <sanitizer/tsan_interface.h>
#define HANDOFF_RELEASE(address) __tsan_release(address)
#define HANDOFF_ACQUIRE(address) __tsan_acquire(address)
#else
#define HANDOFF_RELEASE(address) ((void)(address))
#define HANDOFF_ACQUIRE(address) ((void)(address))
#endif

namespace lumagrove {

std::atomic<bool> TransBusy{false};
std::atomic<bool> TransAbort{false};
std::atomic<bool> TransSkip{false};
std::atomic<bool> TransNoRepaint{false};
std::atomic<int> TransSteps{64};
std::atomic<TTransThread*> TransThread{nullptr};
std::atomic<uint32_t> TransFrameStart{0};

namespace {

// "lumagrove.transition.info=true" in QT_LOGGING_RULES prints each
// transition's steps and how long it lasted.
Q_LOGGING_CATEGORY(lcTransition, "lumagrove.transition", QtWarningMsg)

// The hand-over point between the worker and the main thread.
char gHandOver;

// Workers started whose completion has not yet run on the main thread. Only
// the main thread reads or writes it.
int gCompletionsPending = 0;

// Work for the main thread, posted by the worker. A worker that waits for it
// is told through `finished` when it has run.
struct WorkEvent : QEvent {
  static inline const QEvent::Type kType = static_cast<QEvent::Type>(QEvent::registerEventType());
  WorkEvent(std::function<void()> work, std::promise<void>* finished)
      : QEvent(kType), work(std::move(work)), finished(finished) {}
  // Also when the program ends before the event was served.
  ~WorkEvent() override { HANDOFF_ACQUIRE(&gHandOver); }
  std::function<void()> work;
  std::promise<void>* finished;
};

// The object of the main thread that runs the worker's work.
class MainThreadServer final : public QObject {
 public:
  bool event(QEvent* event) override {
    HANDOFF_ACQUIRE(&gHandOver);
    if (event->type() != WorkEvent::kType) return QObject::event(event);
    auto* work = static_cast<WorkEvent*>(event);
    if (work->work) work->work();
    if (work->finished) work->finished->set_value();
    return true;
  }
};

MainThreadServer* mainThreadContext() {
  static MainThreadServer* context = [] {
    auto* object = new MainThreadServer;
    object->moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                      : QThread::currentThread());
    return object;
  }();
  return context;
}

// Posts `work` to the main thread; waits for it to have run when `wait`.
void postToMainThread(std::function<void()> work, bool wait) {
  std::promise<void> finished;
  auto* event = new WorkEvent(std::move(work), wait ? &finished : nullptr);
  HANDOFF_RELEASE(&gHandOver);
  QCoreApplication::postEvent(mainThreadContext(), event);
  if (wait) finished.get_future().wait();
}

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The family that draws the worker's effect; effects still to be built draw
// nothing (the final repaint shows the new picture).
void runFamily(TTransThread& worker) {
  const CatalogueRow& row = CatalogueRowOf(worker.FEffect);
  if (row.family && row.family->run) row.family->run(worker, row.kind);
}

}  // namespace

uint32_t TickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TTransThread::TTransThread(int effect, TransitionTarget& canvas, int frameTime, const QImage& picture,
                           std::function<void()> onFinished)
    : FEffect(effect),
      FNewBitmap(picture.convertToFormat(QImage::Format_ARGB32).copy()),
      FOldBitmap(canvas.snapshot().convertToFormat(QImage::Format_ARGB32).copy(0, 0, picture.width(), picture.height())),
      FScratchBitmap(picture.size(), QImage::Format_ARGB32),
      FCanvas(canvas),
      FFrameTime(frameTime),
      FWidth(picture.width()),
      FHeight(picture.height()),
      onFinished_(std::move(onFinished)) {
  // A bitmap that could not be allocated comes back null.
  if (FNewBitmap.isNull() || FOldBitmap.isNull() || FScratchBitmap.isNull()) throw std::bad_alloc();
  // An effect outside the catalogue becomes a random one. It is drawn here,
  // on the caller's thread, which owns the program's generator.
  if (FEffect < 0 || FEffect > kEffectCount) FEffect = 1 + Random(kEffectCount);
  if (!IsEffectNumber(FEffect)) return;
  const CatalogueRow& row = CatalogueRowOf(FEffect);
  mayLeaveOutFrames_ = DrawsEachFrameWhole(row);
  if (row.family && row.family->prepare) row.family->prepare(*this, row.kind);
}

WorkerLauncher& workerLauncher() {
  static WorkerLauncher launcher = [](std::function<void()> run) { std::thread(std::move(run)).detach(); };
  return launcher;
}

void SetWorkerLauncher(WorkerLauncher launcher) {
  workerLauncher() = launcher ? std::move(launcher)
                              : WorkerLauncher([](std::function<void()> run) { std::thread(std::move(run)).detach(); });
}

void TTransThread::start(std::unique_ptr<TTransThread> worker) {
  TransThread = worker.get();
  // A launcher takes a copyable function: the worker travels in a shared box.
  auto box = std::make_shared<std::unique_ptr<TTransThread>>(std::move(worker));
  try {
    workerLauncher()([box] { run(std::move(*box)); });
  } catch (...) {
    TransThread = nullptr;
    throw;
  }
}

void TTransThread::run(std::unique_ptr<TTransThread> worker) {
  worker->Execute();
  std::function<void()> finished = std::move(worker->onFinished_);
  worker.reset();  // frees the three working bitmaps
  TransThread = nullptr;
  // The completion handler (or an empty call that wakes a waiting
  // DoTransition) is posted before TransBusy clears, so that nothing of this
  // worker overlaps the next one; the handler waits for this worker's clear
  // (a next worker may already have set TransBusy again).
  auto cleared = std::make_shared<std::atomic<bool>>(false);
  postToMainThread(
      [finished = std::move(finished), cleared] {
        while (!*cleared) std::this_thread::yield();
        --gCompletionsPending;
        if (finished) finished();
      },
      false);
  TransBusy = false;
  *cleared = true;
}

void TTransThread::Execute() {
  const uint32_t started = TickCount();
  try {
    FSrcRect = FDstRect = Rect{};
    runFamily(*this);
    if (!TransNoRepaint) {
      FSrcRect = FDstRect = Rect{0, 0, FWidth, FHeight};
      CopyNew();
      endFrame();
    }
  } catch (...) {
    // The transition just ends; run() still frees the worker and posts its end.
  }
  qCInfo(lcTransition, "effect %d: %d frames in %u ms", FEffect, framesEnded_, TickCount() - started);
}

const QImage& TTransThread::bitmapOf(CopySource source) const {
  return source == CopySource::New ? FNewBitmap : source == CopySource::Old ? FOldBitmap : FScratchBitmap;
}

void TTransThread::queue(CopySource source) { pending_.push_back({source, toQRect(FSrcRect), toQRect(FDstRect)}); }

void TTransThread::beginFrame() {
  TransFrameStart = TickCount();
  frameBegan_ = SteadyMicroseconds();
}

bool TTransThread::frameSeen(bool last) const {
  // Each frame reaches the target about as long after its start as the last
  // one drawn took; the next starts a frame time after this one, or when
  // this one has reached the target.
  if (last || !mayLeaveOutFrames_) return true;
  return FCanvas.showsFrame(lastFrameCost_, std::max(int64_t{FFrameTime} * 1000, lastFrameCost_) + lastFrameCost_);
}

void TTransThread::endFrame() {
  const bool drawn = !pending_.empty();
  ++framesEnded_;
  postToMainThread(
      [this] {
        for (const auto& copy : pending_) FCanvas.copyRect(bitmapOf(copy.source), copy.from, copy.to, copy.source);
        FCanvas.frameEnded();
      },
      true);
  pending_.clear();  // keeps its room: no allocation in later frames
  if (drawn) lastFrameCost_ = SteadyMicroseconds() - frameBegan_;
}

bool TTransThread::stopRequested() { return TransAbort || TransSkip; }

void TTransThread::waitFrameTime() {
  auto elapsed = [] { return std::abs(static_cast<int32_t>(TickCount() - TransFrameStart.load())); };
  while (elapsed() < FFrameTime && !stopRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(FFrameTime, 1)));
  }
}

void TTransThread::runFrames(const std::function<bool()>& frame) {
  for (;;) {
    beginFrame();
    bool more = frame();
    endFrame();
    if (!more || stopRequested()) return;
    waitFrameTime();
  }
}

bool DoTransition(TransitionTarget& canvas, const QImage& picture, int effect, int frameTime, int steps, bool wait,
                  std::function<void()> onFinished) {
  mainThreadContext();
  Randomize();
  TransAbort = false;
  TransSkip = false;
  TransBusy = true;
  TransSteps = std::max(steps, kMinimumSteps);
  auto showAtOnce = [&] {
    QRect whole(QPoint(0, 0), picture.size());
    canvas.copyRect(picture.convertToFormat(QImage::Format_ARGB32), whole, whole, CopySource::New);
    canvas.frameEnded();
    TransBusy = false;
    return false;
  };
  if (effect == 0) return showAtOnce();
  try {
    TTransThread::start(std::make_unique<TTransThread>(effect, canvas, frameTime, picture, std::move(onFinished)));
  } catch (const std::exception&) {
    // No memory for the worker's bitmaps, or no thread: the picture changes
    // at once, and nothing is left waiting for a worker that never ran.
    return showAtOnce();
  }
  ++gCompletionsPending;
  while (wait && TransitionRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return true;
}

bool TransitionRunning() { return TransBusy || gCompletionsPending > 0; }

}  // namespace lumagrove
