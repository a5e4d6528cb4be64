// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/page_control.h"

#include <QMouseEvent>

#include "config/design_layout.h"

namespace lumagrove {

// Sizes the tabs and colours the caption under the pointer. Mouse tracking is needed so that moves
// arrive with no button pressed; each move and the leave event go through track(), which keeps the
// one coloured tab in hot_, or -1.
PageTabBar::PageTabBar(QWidget* parent) : QTabBar(parent), size_(kDesignTabSize) {
  setMouseTracking(true);
  setExpanding(false);
  setDrawBase(true);
}

void PageTabBar::setTabSize(QSize size) {
  size_ = size;
  updateGeometry();
  adjustSize();
}

// With a width of 76 and 6-pixel average characters, a 60-pixel caption needs 72 and keeps 76; a
// 70-pixel one gets 82.
QSize PageTabBar::tabSizeHint(int index) const {
  const int caption = fontMetrics().horizontalAdvance(tabText(index)) + 2 * fontMetrics().averageCharWidth();
  return {std::max(size_.width(), caption), size_.height()};
}

void PageTabBar::mouseMoveEvent(QMouseEvent* event) {
  track(tabAt(event->position().toPoint()));
  QTabBar::mouseMoveEvent(event);
}

void PageTabBar::leaveEvent(QEvent* event) {
  track(-1);
  QTabBar::leaveEvent(event);
}

void PageTabBar::track(int index) {
  if (index == hot_) return;
  // The old index may be past the end if tabs were removed. An invalid colour gives the caption
  // its normal colour back.
  if (hot_ >= 0 && hot_ < count()) setTabTextColor(hot_, QColor());
  hot_ = index;
  if (hot_ >= 0) setTabTextColor(hot_, palette().color(QPalette::Highlight));
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent), bar_(new PageTabBar) { setTabBar(bar_); }

}  // namespace lumagrove
