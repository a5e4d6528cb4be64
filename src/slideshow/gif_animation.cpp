// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/gif_animation.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "pixels/blend.h"
#include "slideshow/drawing.h"

namespace lumagrove {

int shownDelayMs(int fileDelayMs) { return fileDelayMs <= 10 ? 100 : fileDelayMs; }

void GifAnimation::LoadGif(const std::string& path) {
  StopGif();
  try {
    gif_ = std::make_unique<GifFrames>(path);
  } catch (const std::exception&) {
    gif_.reset();  // the first frame shows; nothing moves
  }
  GifFrame = 0;
  passes_ = 0;
}

void GifAnimation::setStage(ShowSurface& display, const QImage& backdrop, const Rect& gifRect, int pictureFlags) {
  takePrepared();
  display_ = &display;
  backdrop_ = backdrop;
  gifRect_ = gifRect;
  flags_ = pictureFlags;
}

void GifAnimation::AnimateGif() {
  if (!gif_ || gif_->frameCount() <= 1 || !display_) return;
  // Made here rather than on the worker, so that the main thread's heap,
  // where the pictures of earlier items were freed, provides it.
  if (shown_.size() != backdrop_.size()) shown_ = QImage(backdrop_.size(), QImage::Format_ARGB32);
  prepare(GifFrame);
  GifTimer.setInterval(1);
  GifTimer.start();
}

void GifAnimation::StopGif() {
  GifTimer.stop();
  if (gif_) gif_->abandon();
  takePrepared();
  gif_.reset();
  display_ = nullptr;
  backdrop_ = QImage();
  shown_ = QImage();
}

void GifAnimation::GifTimerTimer() {
  GifTimer.stop();
  if (!gif_ || gif_->frameCount() == 0 || !display_) return;
  const int frame = GifFrame;
  if (!prepared_.valid()) prepare(frame);
  if (!preparedInTime()) {
    GifTimer.setInterval(kFrameRetryMs);
    GifTimer.start();
    return;
  }
  const QRect area = takePrepared();
  if (!area.isEmpty()) {
    display_->copyRect(shown_, area, area, CopySource::New);
    display_->frameEnded();
  }
  ++GifFrame;
  const int loops = gif_->loopCount();
  if (GifFrame == gif_->frameCount() && (loops == 0 || passes_ < loops)) {
    GifFrame = 0;
    ++passes_;
  }
  if (GifFrame < gif_->frameCount()) {
    // A frame stays for its own delay, while the next one is drawn.
    prepare(GifFrame);
    GifTimer.setInterval(shownDelayMs(gif_->delayMs(frame)));
    GifTimer.start();
  }
}

void GifAnimation::prepare(int k) {
  takePrepared();
  prepared_ = std::async(std::launch::async, [this, k] { return drawFrame(k); });
}

bool GifAnimation::preparedInTime() const {
  return !prepared_.valid() || lateFrames_ == LateFrames::WaitForThem ||
         prepared_.wait_for(std::chrono::milliseconds(kLongestFrameWaitMs)) == std::future_status::ready;
}

QRect GifAnimation::takePrepared() {
  if (!prepared_.valid()) return {};
  try {
    return prepared_.get();
  } catch (const std::exception&) {
    return {};  // a frame that cannot be drawn leaves the one before on the screen
  }
}

// Frame k scaled into the item's rectangle over the backdrop; only the part
// on the screen is drawn.
QRect GifAnimation::drawFrame(int k) {
  QImage frame = gif_->compose(k);
  if (flags_ & 7) {
    frame = frame.copy();
    ApplyPictureFlags(frame, flags_);
  }
  if (shown_.size() != backdrop_.size()) return {};
  const Rect visible{std::max(0, gifRect_.left), std::max(0, gifRect_.top), std::min(shown_.width(), gifRect_.right),
                     std::min(shown_.height(), gifRect_.bottom)};
  if (visible.empty()) return {};
  scaler_.draw(frame, Rect{0, 0, frame.width(), frame.height()}, shown_, gifRect_);
  for (int y = visible.top; y < visible.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(shown_.scanLine(y)) + visible.left;
    const auto* under = reinterpret_cast<const uint32_t*>(backdrop_.constScanLine(y)) + visible.left;
    BlendRowPerPixel(row, under, row, visible.width(), 255);
  }
  return QRect(visible.left, visible.top, visible.width(), visible.height());
}

}  // namespace lumagrove
