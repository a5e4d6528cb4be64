// SPDX-License-Identifier: GPL-3.0-or-later
// The transition engine: one worker thread at a time draws an effect frame by
// frame from the old picture on the target to the new one; every copy to the
// target runs on the main thread while the worker waits.
#pragma once

#include <QImage>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/transition_target.h"
#include "base/geometry.h"

namespace lumagrove {

class TTransThread;

// Shared by the main thread and the worker. The main thread raises the
// requests; the worker polls them between frames.
extern std::atomic<bool> TransBusy;
extern std::atomic<bool> TransAbort;
extern std::atomic<bool> TransSkip;
extern std::atomic<bool> TransNoRepaint;
extern std::atomic<int> TransSteps;
extern std::atomic<TTransThread*> TransThread;
extern std::atomic<uint32_t> TransFrameStart;

// Starts effect `effect` (0: none, the picture is copied at once; outside
// 0..120: a random one) from what `canvas` shows to `picture`, which has the
// canvas's size. Returns at once unless `wait`, which serves the main
// thread's events until the worker has ended. `onFinished` runs on the main
// thread after the worker has cleaned up (not for effect 0). Main thread only.
// Returns true when a worker was started.
// A worker that cannot be made (no memory for its bitmaps, no thread) is no
// failure: the picture is copied at once and the result is false.
bool DoTransition(TransitionTarget& canvas, const QImage& picture, int effect, int frameTime, int steps, bool wait,
                  std::function<void()> onFinished = {});

// How a worker's thread is started: a detached std::thread. A launcher that
// throws stands for a system out of threads; tests set one, an empty one
// restores the real launcher.
using WorkerLauncher = std::function<void(std::function<void()>)>;
void SetWorkerLauncher(WorkerLauncher launcher);

// A worker runs, or has ended without its completion having run on the main
// thread yet. Main thread only.
bool TransitionRunning();

// The worker. Made on the caller's thread with its three bitmaps; its
// thread owns it from the start and frees it when the effect ends.
class TTransThread {
 public:
  TTransThread(int effect, TransitionTarget& canvas, int frameTime, const QImage& picture,
               std::function<void()> onFinished);
  TTransThread(const TTransThread&) = delete;
  TTransThread& operator=(const TTransThread&) = delete;

  // Runs `worker` on its own thread. Throws when no thread can be started
  // (the worker is then freed).
  static void start(std::unique_ptr<TTransThread> worker);

  // Copies of FSrcRect of a working bitmap onto FDstRect of the target. The
  // copies of a frame reach the target together, in order, on the main
  // thread, when the frame ends (endFrame); an empty rectangle is a copy too.
  void CopyNew() { queue(CopySource::New); }
  void CopyOld() { queue(CopySource::Old); }
  void CopyScratch() { queue(CopySource::Scratch); }

  // The frame loop every family shares: `frame` draws one frame and says
  // whether another follows; the loop also ends on a stop request. Frames
  // last at least FFrameTime.
  void runFrames(const std::function<bool()>& frame);
  // Its parts, for families whose loop differs: the frame's start, its end
  // (the copies go to the target and the worker waits for them), the wait
  // for the frame time, and whether a stop was requested.
  void beginFrame();
  void endFrame();
  void waitFrameTime();
  static bool stopRequested();

  // Whether the frame about to be drawn will reach the screen: false only
  // in a family that draws each frame whole, when the next frame comes
  // before the screen's next refresh; the last frame is always seen. A frame
  // not seen is neither drawn nor copied, but still ends (endFrame) and
  // takes its frame time.
  bool frameSeen(bool last) const;

  int FEffect;
  QImage FNewBitmap;
  QImage FOldBitmap;
  QImage FScratchBitmap;
  TransitionTarget& FCanvas;
  int FFrameTime;
  int FWidth;
  int FHeight;
  Rect FSrcRect;
  Rect FDstRect;
  // The random shapes' list in its shuffled order, made on the caller's thread.
  std::vector<int> FShapeOrder;

 private:
  struct PendingCopy {
    CopySource source;
    QRect from, to;
  };

  // The thread's work: the effect, the final repaint, then the worker freed
  // and its completion posted to the main thread.
  static void run(std::unique_ptr<TTransThread> worker);
  void Execute();
  void queue(CopySource source);
  const QImage& bitmapOf(CopySource source) const;

  std::vector<PendingCopy> pending_;
  std::function<void()> onFinished_;
  bool mayLeaveOutFrames_ = false;  // the family draws each frame whole
  int64_t frameBegan_ = 0;          // microseconds, steady clock
  int64_t lastFrameCost_ = 0;       // microseconds the last frame drawn took to reach the target
  int framesEnded_ = 0;             // the final repaint's included
};

// The millisecond tick the pacing uses.
uint32_t TickCount();

}  // namespace lumagrove
