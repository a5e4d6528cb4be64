// SPDX-License-Identifier: GPL-3.0-or-later
// The show's surface in a rendered show: a picture in memory whose changes
// happen at the virtual clock's time, sampled at the output's frame rate.
// Each output frame shows what the screen showed at its moment; a frame of a
// transition moves the clock on by the step time.
#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <limits>

#include "platform/show_surface.h"
#include "render/frame_pool.h"
#include "render/virtual_clock.h"

namespace lumagrove {

// How many frames at `fps` fall before `time` (frame k is at k / fps).
int64_t FramesBefore(Micros time, int fps);

class RenderSurface final : public ShowSurface {
 public:
  // `sink` takes the next `count` output frames, all showing `picture`;
  // `changed` is false when the picture is the one the sink had last.
  using FrameSink = std::function<void(const QImage& picture, int64_t count, bool changed)>;

  RenderSurface(QSize size, QColor background, VirtualClock& clock, int fps, FrameSink sink);

  QSize surfaceSize() const override { return screen_.size(); }
  const QImage& bitmap() const override { return bitmap_; }
  void setBitmapHeld(const QImage& picture) override { bitmap_ = picture; }
  void showNow(const QImage& picture) override;

  QSize targetSize() const override { return screen_.size(); }
  QImage snapshot() const override { return screen_; }
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) override;
  void frameEnded() override;

  // While a transition runs, each of its frames lasts `stepMs`; 0 otherwise.
  void setStepTime(int stepMs) { stepMs_ = stepMs; }

  // A picture in a panel over the screen (a video), shown in `area`.
  void setPanel(const QRect& area) { panelArea_ = area; }
  void showPanel(bool visible);
  // The panel's next picture, from now on.
  void setPanelPicture(const QImage& picture);

  // Every frame before `time` goes to the sink, but none at or after the
  // render's end (endAt).
  void emitFramesBefore(Micros time);
  // The render ends at `end`: a transition drawn past it adds no frames.
  void endAt(Micros end) { end_ = end; }
  int64_t framesEmitted() const { return emitted_; }

 private:
  // Called before each change: the frames before now show the screen as it was.
  void beforeChange();
  // What the screen shows now, the panel included, in a picture of its own.
  QImage framePicture();

  QImage screen_;
  QImage bitmap_;
  VirtualClock& clock_;
  int fps_;
  FrameSink sink_;
  int stepMs_ = 0;
  int64_t emitted_ = 0;
  Micros end_ = std::numeric_limits<Micros>::max();
  bool changed_ = true;
  QRect panelArea_;
  bool panelVisible_ = false;
  QImage panelPicture_;
  FramePool pool_;
};

}  // namespace lumagrove
