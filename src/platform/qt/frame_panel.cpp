// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/frame_panel.h"

#include <QPainter>

namespace lumagrove {

QtFramePanel::QtFramePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setEnabled(false);
  QWidget::hide();
}

// A new movie starts black, never on the last picture of the one before.
void QtFramePanel::show() {
  frame_ = QImage();
  QWidget::show();
  raise();
}

void QtFramePanel::showFrame(const QImage& frame) {
  frame_ = frame;
  update();
}

void QtFramePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (frame_.isNull()) {
    painter.fillRect(rect(), Qt::black);
  } else {
    painter.drawImage(rect(), frame_);
  }
}

}  // namespace lumagrove
