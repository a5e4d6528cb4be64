// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cursor_display.h"

#include <QCursor>
#include <QGuiApplication>

namespace lumagrove {
namespace {

// Balances hide requests against show requests in one count that the whole process shares. The
// pointer is blank only while the count is below zero, so two hides need two shows.
class QtCursorDisplay final : public CursorDisplay {
 public:
  void showRequest() override {
    if (++count_ == 0) QGuiApplication::restoreOverrideCursor();
  }
  void hideRequest() override {
    if (count_-- == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  }

 private:
  int count_ = 0;
};

}  // namespace

CursorDisplay& qtCursorDisplay() {
  static QtCursorDisplay display;
  return display;
}

}  // namespace lumagrove
