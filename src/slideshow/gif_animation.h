// SPDX-License-Identifier: GPL-3.0-or-later
// An animated GIF item keeps moving after its transition: each frame,
// composed on the GIF's canvas, is drawn scaled into the item's rectangle
// over the backdrop (the background with logo and caption) of the screen
// that shows the item. The next frame is decoded and drawn on a worker
// thread while the one before stays on the screen, so the main thread only
// puts finished frames on the screen: a frame not finished when its time
// comes (a big one) is looked for again a little later, and the one before
// stays meanwhile. Stopping abandons a frame being drawn.
#pragma once

#include <QImage>
#include <future>
#include <memory>
#include <string>

#include "base/geometry.h"
#include "pixels/bilinear.h"
#include "platform/show_surface.h"
#include "slideshow/gif_frames.h"
#include "slideshow/scheduler.h"

namespace lumagrove {

// A frame's delay as shown: the file's, or 100 ms for a delay of 10 ms or
// less, as web browsers show it (a delay of 0 would stop the animation).
int shownDelayMs(int fileDelayMs);

class GifAnimation {
 public:
  // What the main thread does with a frame not finished when its time
  // comes: looks again kFrameRetryMs later (the show: after waiting
  // kLongestFrameWaitMs), or waits for it (the render, whose clock is its
  // own, and tests that want every frame at its tick on any machine).
  enum class LateFrames { LookAgainLater, WaitForThem };
  static constexpr int kLongestFrameWaitMs = 5;
  static constexpr int kFrameRetryMs = 10;

  // `GifTimer` paces the frames; its timeouts call GifTimerTimer.
  explicit GifAnimation(SlideTimer& GifTimer, LateFrames lateFrames = LateFrames::LookAgainLater)
      : GifTimer(GifTimer), lateFrames_(lateFrames) {}
  // A frame being drawn is abandoned, not waited for.
  ~GifAnimation() {
    if (gif_) gif_->abandon();
  }
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // StopGif, then reads the GIF of the item being loaded. A GIF that cannot
  // be read is not animated.
  void LoadGif(const std::string& path);
  // Where the frames go: `display` shows the item, `backdrop` lies under its
  // rectangle `gifRect`; `pictureFlags` (mirror, flip, grey) apply to every
  // frame as to the first.
  void setStage(ShowSurface& display, const QImage& backdrop, const Rect& gifRect, int pictureFlags);
  // After the transition: frame 0 again 1 ms later, then the others.
  void AnimateGif();
  void StopGif();
  void GifTimerTimer();

  int GifFrame = 0;  // the next frame to draw

 private:
  // Frame k drawn into shown_, on the worker; the part of the screen it covers.
  QRect drawFrame(int k);
  void prepare(int k);
  // Waits for the frame being drawn, if any; empty when none could be drawn.
  QRect takePrepared();
  // The frame being drawn is finished (or is waited for), or there is none.
  bool preparedInTime() const;

  SlideTimer& GifTimer;
  LateFrames lateFrames_;
  std::unique_ptr<GifFrames> gif_;
  ShowSurface* display_ = nullptr;
  QImage backdrop_;
  Rect gifRect_;
  int flags_ = 0;
  int passes_ = 0;     // how many times the last frame was left for the first
  QImage shown_;       // the frame over the backdrop, the size of the screen
  BilinearScaler scaler_;
  // The frame being drawn on the worker; while it runs, only the worker
  // touches gif_'s canvas, shown_ and scaler_. Declared last: destroyed
  // first, it waits for the worker before the rest goes.
  std::future<QRect> prepared_;
};

}  // namespace lumagrove
