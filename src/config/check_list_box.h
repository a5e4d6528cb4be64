// SPDX-License-Identifier: GPL-3.0-or-later
// A list of rows with check boxes that tells of clicks as a user makes them:
// a mouse press on a row or its check box, or a key that moves to another
// row. Rows chosen by the program, or by the focus arriving, are not clicks.
#pragma once

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <functional>

namespace lumagrove {

class CheckListBox final : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void()> onClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QListWidget::mousePressEvent(event);
    if (itemAt(event->position().toPoint()) && onClick) onClick();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && onClick) onClick();
  }
};

}  // namespace lumagrove
