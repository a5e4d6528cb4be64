// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/presentation_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace lumagrove {
namespace {

// Builds a row of command buttons whose icons are painted in code. The constructor hands each
// callback in Actions to button(), which gets its icon from glyph() and connects the click. A
// click runs the callback and changes no button's state itself; setPlaying does that, keeping one
// of Play and Pause enabled. The panel starts hidden, in the playing state.
enum class Glyph { Play, Pause, Back, Next, Close };

// A 28 x 28 picture of the command.
QIcon glyph(Glyph kind) {
  QPixmap pixmap(28, 28);
  // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  switch (kind) {
    case Glyph::Play: painter.drawPolygon(QPolygonF({{9, 6}, {22, 14}, {9, 22}})); break;
    case Glyph::Pause:
      painter.drawRect(QRectF(8, 6, 4, 16));
      painter.drawRect(QRectF(16, 6, 4, 16));
      break;
    case Glyph::Back:
      painter.drawPolygon(QPolygonF({{20, 6}, {8, 14}, {20, 22}}));
      painter.drawRect(QRectF(6, 6, 3, 16));
      break;
    case Glyph::Next:
      painter.drawPolygon(QPolygonF({{8, 6}, {20, 14}, {8, 22}}));
      painter.drawRect(QRectF(19, 6, 3, 16));
      break;
    case Glyph::Close:
      // The cross is made of lines, which need a pen; the other shapes are filled by the brush
      // alone.
      painter.setPen(QPen(QColor(40, 40, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(8, 8), QPointF(20, 20));
      painter.drawLine(QPointF(20, 8), QPointF(8, 20));
      break;
  }
  return QIcon(pixmap);
}

QToolButton* button(QWidget* parent, Glyph kind, const char* caption, const char* hint, std::function<void()> run) {
  auto* b = new QToolButton(parent);
  b->setIcon(glyph(kind));
  b->setIconSize(QSize(28, 28));
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setAutoRaise(true);
  // A click must not take the keyboard focus from the widget that has it.
  b->setFocusPolicy(Qt::NoFocus);
  // The lambda owns the callback. It is not tested before the call, and an empty std::function
  // would throw on the click.
  QObject::connect(b, &QToolButton::clicked, parent, [run = std::move(run)] { run(); });
  return b;
}

}  // namespace

PresPanel::PresPanel(QWidget* parent, Actions actions) : QWidget(parent) {
  setFixedSize(kPresPanelSize);
  setAutoFillBackground(true);
  setPalette(QPalette(QColor(236, 236, 236)));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  ActPlay = button(this, Glyph::Play, "&Play", "Play", std::move(actions.play));
  ActPause = button(this, Glyph::Pause, "P&ause", "Pause", std::move(actions.pause));
  ActBack = button(this, Glyph::Back, "&Back", "Back", std::move(actions.back));
  ActNext = button(this, Glyph::Next, "&Next", "Next", std::move(actions.next));
  ActClose = button(this, Glyph::Close, "&Close", "Close", std::move(actions.close));
  for (QToolButton* b : {ActPlay, ActPause, ActBack, ActNext, ActClose}) layout->addWidget(b);
  // Must follow the creation of the buttons, since setPlaying uses ActPlay and ActPause.
  setPlaying(true);
  hide();
}

void PresPanel::setPlaying(bool playing) {
  ActPlay->setEnabled(!playing);
  ActPause->setEnabled(playing);
}

}  // namespace lumagrove
