// SPDX-License-Identifier: GPL-3.0-or-later
// PanelDisplay: the native child window a movie plays in. It takes no
// input: the pointer and the keys go on to the show's window.
#pragma once

#include <QWidget>

#include "platform/media_panel.h"

namespace lumagrove {

class QtMediaPanel final : public QWidget, public MediaPanel {
 public:
  explicit QtMediaPanel(QWidget* parent);

  void place(const QRect& area) override { setGeometry(area); }
  void show() override {
    QWidget::show();
    raise();
  }
  void hide() override { QWidget::hide(); }
  unsigned long windowId() override { return static_cast<unsigned long>(winId()); }
};

}  // namespace lumagrove
