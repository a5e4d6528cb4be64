// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/design_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "config/check_list_box.h"
#include "config/page_control.h"
#include "platform/qt/click_label.h"
#include "platform/qt/show_image.h"

namespace lumagrove {
namespace {

QString text(std::string_view caption) { return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())); }

// A lowered frame drawn by the style on all four sides: a plain sunken
// panel's light right and bottom edges vanish on a light window.
QFrame* sunkenPanel(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  frame->setLineWidth(1);
  return frame;
}

ClickLabel* picture(QWidget* parent) {
  auto* label = new ClickLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QLabel* heading(QWidget* parent, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.5);
  label->setFont(font);
  return label;
}

QLabel* wrappedText(QWidget* parent, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

ClickLabel* link(QWidget* parent, const QString& caption) {
  auto* label = new ClickLabel(caption, parent);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

QFrame* rule(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  return frame;
}

QScrollArea* scrollBox(QWidget* parent) {
  auto* box = new QScrollArea(parent);
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setWidgetResizable(true);
  return box;
}

QSlider* trackBar(QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setPageStep(2);
  return slider;
}

QWidget* make(ControlKind kind, QWidget* parent, const QString& caption) {
  switch (kind) {
    case ControlKind::Panel: return new QWidget(parent);
    case ControlKind::SunkenPanel: return sunkenPanel(parent);
    case ControlKind::Picture: return picture(parent);
    case ControlKind::Tabs: return new PageControl(parent);
    case ControlKind::Page: {
      auto* page = new QWidget;
      static_cast<QTabWidget*>(parent)->addTab(page, caption);
      return page;
    }
    case ControlKind::Group: return new QGroupBox(caption, parent);
    case ControlKind::Label: return new QLabel(caption, parent);
    case ControlKind::Radio: return new QRadioButton(caption, parent);
    case ControlKind::Check: return new QCheckBox(caption, parent);
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::Spin: return new QSpinBox(parent);
    case ControlKind::TrackBar: return trackBar(parent);
    case ControlKind::CheckList: return new CheckListBox(parent);
    case ControlKind::Preview: return new ShowImage(parent);
    case ControlKind::Heading: return heading(parent, caption);
    case ControlKind::Text: {
      auto* label = wrappedText(nullptr, caption);
      static_cast<QScrollArea*>(parent)->setWidget(label);
      return label;
    }
    case ControlKind::Link: return link(parent, caption);
    case ControlKind::Rule: return rule(parent);
    case ControlKind::ScrollBox: return scrollBox(parent);
  }
  throw std::logic_error("unknown control kind");
}

// What a caption shows: the accelerator marks are not drawn.
QString shown(QString caption) {
  caption.replace("&&", QString(QChar(1)));
  caption.remove('&');
  caption.replace(QChar(1), '&');
  return caption;
}

QString captionOf(QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return static_cast<QLabel*>(widget)->text();
    case ControlKind::Button:
    case ControlKind::Radio:
    case ControlKind::Check: return static_cast<QAbstractButton*>(widget)->text();
    case ControlKind::Group: return static_cast<QGroupBox*>(widget)->title();
    case ControlKind::Page: {
      auto* tabs = static_cast<QTabWidget*>(widget->parentWidget()->parentWidget());
      return tabs->tabText(tabs->indexOf(widget));
    }
    default: return {};
  }
}

// The room a control's caption needs; empty for controls whose text is not
// fitted (the About window's title, text and link).
QSize captionNeeds(QWidget* widget, ControlKind kind) {
  const QFontMetrics metrics = widget->fontMetrics();
  const int textWidth = metrics.horizontalAdvance(shown(captionOf(widget, kind)));
  const int margin = 2 * metrics.averageCharWidth();
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Radio:
    case ControlKind::Check: return {widget->sizeHint().width(), metrics.height()};
    case ControlKind::Button: {
      const QStyle* style = widget->style();
      int frame = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin) + style->pixelMetric(QStyle::PM_DefaultFrameWidth));
      return {textWidth + frame, metrics.height() + 6};
    }
    case ControlKind::Group: return {textWidth + margin, 0};
    case ControlKind::Page: return {textWidth + margin, metrics.height() + 4};
    case ControlKind::Spin: return {0, metrics.height() + 4};
    default: return {};
  }
}

double ratio(int needed, int available) { return available > 0 ? static_cast<double>(needed) / available : 1.0; }

}  // namespace

DesignLayout::DesignLayout(QWidget& form, std::span<const ControlRow> rows) : form_(form) {
  controls_.reserve(rows.size());
  for (const auto& row : rows) {
    QWidget* parent = row.parent.empty() ? &form : widget(row.parent);
    QWidget* control = make(row.kind, parent, text(row.caption));
    control->setObjectName(text(row.name));
    controls_.push_back({&row, control});
  }
}

const DesignLayout::Control* DesignLayout::find(std::string_view name) const {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.row->name == name; });
  return it == controls_.end() ? nullptr : &*it;
}

QWidget* DesignLayout::widget(std::string_view name) const {
  const Control* control = find(name);
  if (!control) throw std::logic_error("no control named " + std::string(name));
  return control->widget;
}

void DesignLayout::fitCaptions() {
  double sx = 1.0, sy = 1.0;
  for (const auto& control : controls_) {
    QSize needs = captionNeeds(control.widget, control.row->kind);
    QSize box = control.row->kind == ControlKind::Page ? kDesignTabSize : control.row->place.size();
    sx = std::max(sx, ratio(needs.width(), box.width()));
    sy = std::max(sy, ratio(needs.height(), box.height()));
  }
  // Rounded up to hundredths, so that a caption that just fits stays fitting.
  sx_ = std::ceil(sx * 100.0 - 1e-9) / 100.0;
  sy_ = std::ceil(sy * 100.0 - 1e-9) / 100.0;
  for (const auto& control : controls_) {
    if (control.row->kind == ControlKind::Tabs) static_cast<PageControl*>(control.widget)->pageTabBar()->setTabSize(scaled(kDesignTabSize));
  }
}

QRect DesignLayout::scaled(const QRect& design) const {
  // The edges are scaled, so that controls side by side stay side by side.
  auto x = [this](int v) { return static_cast<int>(std::lround(v * sx_)); };
  auto y = [this](int v) { return static_cast<int>(std::lround(v * sy_)); };
  return QRect(QPoint(x(design.left()), y(design.top())), QPoint(x(design.x() + design.width()) - 1, y(design.y() + design.height()) - 1));
}

QSize DesignLayout::scaled(QSize design) const { return scaled(QRect(QPoint(0, 0), design)).size(); }

void DesignLayout::place(std::string_view name, QRect design) {
  const Control* control = find(name);
  if (!control) throw std::logic_error("no control named " + std::string(name));
  switch (control->row->kind) {
    case ControlKind::Page:
    case ControlKind::Text: return;  // their tab control and scroll box place them
    case ControlKind::Preview: {
      // Transitions draw pictures of the target's own size: never scaled.
      QRect room = scaled(design);
      QRect exact(QPoint(0, 0), design.size());
      exact.moveCenter(room.center());
      control->widget->setGeometry(exact);
      return;
    }
    default: control->widget->setGeometry(scaled(design));
  }
}

void DesignLayout::placeAll() {
  for (const auto& control : controls_) place(control.row->name, control.row->place);
}

}  // namespace lumagrove
