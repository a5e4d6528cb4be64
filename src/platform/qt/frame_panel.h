// SPDX-License-Identifier: GPL-3.0-or-later
// The panel a movie plays in where no native window can be lent to the
// player (Wayland): a plain widget that paints the pictures it is given.
// Like the native panel it takes no input.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/media_panel.h"
#include "platform/video_player.h"

namespace lumagrove {

class QtFramePanel final : public QWidget, public MediaPanel, public VideoFrames {
 public:
  explicit QtFramePanel(QWidget* parent);

  void place(const QRect& area) override { setGeometry(area); }
  void show() override;
  void hide() override { QWidget::hide(); }
  unsigned long windowId() override { return 0; }  // no native window

  QSize frameSize() const override { return size(); }
  void showFrame(const QImage& frame) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage frame_;
};

}  // namespace lumagrove
