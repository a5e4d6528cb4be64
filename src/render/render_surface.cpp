// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/render_surface.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/stretch_copy.h"

namespace lumagrove {

// Turns changes to an in-memory screen into runs of identical output frames. A change that affects
// the output calls beforeChange first, so the frames already due go to the sink with the old
// pixels before those are altered. The count rounds up because frame k sits at k / fps: at 30 fps,
// 33334 microseconds have 2 frames before them, while 100000 have 3, as frame 3 falls exactly on
// that time.
int64_t FramesBefore(Micros time, int fps) {
  if (time <= 0) return 0;
  return (time * fps + 999999) / 1000000;
}

RenderSurface::RenderSurface(QSize size, QColor background, VirtualClock& clock, int fps, FrameSink sink)
    : screen_(size, QImage::Format_ARGB32), clock_(clock), fps_(fps), sink_(std::move(sink)) {
  screen_.fill(background);
}

void RenderSurface::beforeChange() {
  emitFramesBefore(clock_.now());
  changed_ = true;
}

void RenderSurface::emitFramesBefore(Micros time) {
  // The count is a running total less what was sent, so an earlier or repeated time sends nothing.
  // changed_ then stays set, and several changes between two frames reach the sink as one.
  const int64_t count = FramesBefore(std::min(time, end_), fps_) - emitted_;
  if (count <= 0) return;
  // An unchanged frame repeats the sink's last picture: it is given the
  // screen only to look at there and then.
  sink_(changed_ ? framePicture() : screen_, count, changed_);
  changed_ = false;
  emitted_ += count;
}

QImage RenderSurface::framePicture() {
  QImage& picture = pool_.freePicture(screen_.size(), screen_.format());
  std::memcpy(picture.bits(), screen_.constBits(), static_cast<std::size_t>(screen_.sizeInBytes()));
  if (panelVisible_ && !panelPicture_.isNull()) {
    QPainter painter(&picture);
    // Source mode replaces the screen's pixels under the panel, alpha included, instead of
    // blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(panelArea_, panelPicture_);
  }
  return picture;
}

void RenderSurface::showNow(const QImage& picture) {
  beforeChange();
  bitmap_ = picture;
  screen_ = picture.size() == screen_.size() ? picture.convertToFormat(QImage::Format_ARGB32)
                                             : picture.scaled(screen_.size()).convertToFormat(QImage::Format_ARGB32);
}

void RenderSurface::copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) {
  if (from.isEmpty() || to.isEmpty()) return;
  beforeChange();
  StretchCopy(screen_, bitmap, from, to);
}

void RenderSurface::frameEnded() {
  if (stepMs_ > 0) clock_.advance(Micros{stepMs_} * 1000);
}

void RenderSurface::showPanel(bool visible) {
  if (visible == panelVisible_) return;
  beforeChange();
  panelVisible_ = visible;
}

void RenderSurface::setPanelPicture(const QImage& picture) {
  // A hidden panel's picture is not on the screen, so swapping it marks no change; showPanel does
  // that when the panel appears.
  if (panelVisible_) beforeChange();
  panelPicture_ = picture;
}

}  // namespace lumagrove
