// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

namespace lumagrove {
namespace {

// A page of a tab control sits in the control's stack of pages.
QTabWidget* tabControlOf(QWidget& page) {
  auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// The first matching kind wins: a label that is itself a tab page gets its own text changed, not
// its tab's. A control of no known kind is left as it is.
void setCaption(QWidget& control, const QString& text) {
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(&control)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    group->setTitle(text);
  } else if (QTabWidget* tabs = tabControlOf(control)) {
    // The index is -1 when the widget is not one of the control's pages.
    int index = tabs->indexOf(&control);
    if (index >= 0) tabs->setTabText(index, text);
  }
}

}  // namespace

// An empty name stands for the form's own window title. Other names are looked up among all
// descendants by object name, and one that matches nothing is skipped without an error.
void setControlCaptions(QWidget& form, const std::vector<std::pair<std::string, std::string>>& captions) {
  for (const auto& [name, text] : captions) {
    QString caption = QString::fromStdString(text);
    if (name.empty()) {
      form.setWindowTitle(caption);
    } else if (auto* control = form.findChild<QWidget*>(QString::fromStdString(name))) {
      setCaption(*control, caption);
    }
  }
}

}  // namespace lumagrove
