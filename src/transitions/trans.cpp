#include "transitions/trans.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "package/random.h"
#include "transitions/catalogue.h"
#include "transitions/slides.h"

namespace lumagrove {

std::atomic<bool> TransBusy{false};
std::atomic<bool> TransAbort{false};
std::atomic<bool> TransSkip{false};
std::atomic<bool> TransNoRepaint{false};
std::atomic<int> TransSteps{64};
std::atomic<TTransThread*> TransThread{nullptr};
std::atomic<uint32_t> TransFrameStart{0};

namespace {

// An object of the main thread: the worker's calls are queued to it.
QObject* mainThreadContext() {
  static QObject* context = [] {
    auto* object = new QObject;
    object->moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                      : QThread::currentThread());
    return object;
  }();
  return context;
}

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The family that draws effect `effect`; the families beyond the slides are
// not there yet and draw nothing (the final repaint shows the new picture).
void runFamily(TTransThread& worker) {
  if (worker.FEffect >= 1 && worker.FEffect <= 22) SlideEffect(worker, worker.FEffect);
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
  // An effect outside the catalogue becomes a random one. It is drawn here,
  // on the caller's thread, which owns the program's generator.
  if (FEffect < 0 || FEffect > kEffectCount) FEffect = 1 + Random(kEffectCount);
}

void TTransThread::start() {
  TransThread = this;
  std::thread([this] { Execute(); }).detach();
}

void TTransThread::Execute() {
  try {
    FSrcRect = FDstRect = Rect{};
    runFamily(*this);
    if (!TransNoRepaint) {
      FSrcRect = FDstRect = Rect{0, 0, FWidth, FHeight};
      CopyNew();
      if (FCanvas.wantsFrameEnds()) onMainThread([this] { FCanvas.frameEnded(); });
    }
  } catch (...) {
    // The transition just ends; the clean-up below still runs.
  }
  std::function<void()> finished = std::move(onFinished_);
  delete this;  // frees the three working bitmaps
  TransThread = nullptr;
  TransBusy = false;
  // The completion handler, or an empty call that wakes a waiting DoTransition.
  QMetaObject::invokeMethod(mainThreadContext(), finished ? finished : [] {}, Qt::QueuedConnection);
}

void TTransThread::onMainThread(const std::function<void()>& work) {
  QMetaObject::invokeMethod(mainThreadContext(), work, Qt::BlockingQueuedConnection);
}

void TTransThread::copy(CopySource source) {
  const QImage& bitmap = source == CopySource::New ? FNewBitmap : source == CopySource::Old ? FOldBitmap : FScratchBitmap;
  QRect from = toQRect(FSrcRect), to = toQRect(FDstRect);
  onMainThread([&] { FCanvas.copyRect(bitmap, from, to, source); });
}

void TTransThread::runFrames(const std::function<bool()>& frame) {
  for (;;) {
    TransFrameStart = TickCount();
    bool more = frame();
    if (FCanvas.wantsFrameEnds()) onMainThread([this] { FCanvas.frameEnded(); });
    if (!more || TransAbort || TransSkip) return;
    auto elapsed = [] { return std::abs(static_cast<int32_t>(TickCount() - TransFrameStart.load())); };
    while (elapsed() < FFrameTime && !TransAbort && !TransSkip) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(FFrameTime, 1)));
    }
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
  if (effect == 0) {
    QRect whole(QPoint(0, 0), picture.size());
    canvas.copyRect(picture, whole, whole, CopySource::New);
    TransBusy = false;
    return false;
  }
  (new TTransThread(effect, canvas, frameTime, picture, std::move(onFinished)))->start();
  while (wait && TransBusy) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return true;
}

}  // namespace lumagrove
