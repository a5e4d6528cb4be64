// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's tab control: tabs of one fixed size (wider only for a caption
// that needs it) and hot tracking, the tab under the pointer showing its
// caption in the highlight colour.
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace lumagrove {

class PageTabBar final : public QTabBar {
 public:
  explicit PageTabBar(QWidget* parent = nullptr);
  void setTabSize(QSize size);
  int hotTab() const { return hot_; }

 protected:
  QSize tabSizeHint(int index) const override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void track(int index);
  QSize size_;
  int hot_ = -1;
};

class PageControl final : public QTabWidget {
 public:
  explicit PageControl(QWidget* parent = nullptr);
  PageTabBar* pageTabBar() const { return bar_; }

 private:
  PageTabBar* bar_;
};

}  // namespace lumagrove
