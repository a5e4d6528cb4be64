// SPDX-License-Identifier: GPL-3.0-or-later
// The show surface as a widget. Its pictures have the widget's size in
// device pixels: on a scaled screen the show draws every pixel of it.
#pragma once

#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/presentation_pacer.h"
#include "platform/show_surface.h"

namespace lumagrove {

class ShowImage final : public QWidget, public ShowSurface {
 public:
  explicit ShowImage(QWidget* parent = nullptr);

  QSize surfaceSize() const override { return deviceSize(); }
  const QImage& bitmap() const override { return bitmap_; }
  void setBitmapHeld(const QImage& picture) override { bitmap_ = picture; }
  void showNow(const QImage& picture) override;

  // What the screen shows now.
  const QImage& onScreen() const { return screen_; }
  // Runs once, from the event loop, after the first picture was painted
  // (and so sent to the screen).
  std::function<void()> afterFirstPaint;

  QSize targetSize() const override { return deviceSize(); }
  QImage snapshot() const override;
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) override;
  // A frame's copies reach the screen together, at most once a refresh of
  // the monitor the window is on.
  void frameEnded() override;
  bool showsFrame(int64_t arrives, int64_t nextArrives) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize deviceSize() const;
  double refreshRate() const;
  void presentChanged();
  QImage bitmap_;
  QImage screen_;
  QRegion changed_;  // copied since the last presentation, not yet repainted
  double pacedRate_ = 0;  // the monitor's rate the pacer follows
  PresentationPacer pacer_;
};

}  // namespace lumagrove
