// SPDX-License-Identifier: GPL-3.0-or-later
// A label that answers a left click: pictures and links that open something.
#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace lumagrove {

class ClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  // The click is this label's own: it never reaches the window under it.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
  }
};

}  // namespace lumagrove
