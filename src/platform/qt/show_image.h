// The show surface as a widget.
#pragma once

#include <QRegion>
#include <QWidget>

#include "platform/show_surface.h"

namespace lumagrove {

class ShowImage final : public QWidget, public ShowSurface {
 public:
  explicit ShowImage(QWidget* parent = nullptr);

  QSize surfaceSize() const override { return size(); }
  const QImage& bitmap() const override { return bitmap_; }
  void setBitmapHeld(const QImage& picture) override { bitmap_ = picture; }
  void showNow(const QImage& picture) override;

  // What the screen shows now.
  const QImage& onScreen() const { return screen_; }

  QSize targetSize() const override { return size(); }
  QImage snapshot() const override;
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource source) override;
  void frameEnded() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage bitmap_;
  QImage screen_;
  QRegion changed_;  // copied since the last frame end, not yet repainted
};

}  // namespace lumagrove
