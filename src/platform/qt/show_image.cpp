#include "platform/qt/show_image.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/stretch_copy.h"

namespace lumagrove {

ShowImage::ShowImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ShowImage::showNow(const QImage& picture) {
  bitmap_ = picture;
  screen_ = picture;
  repaint();
}

QImage ShowImage::snapshot() const {
  if (!screen_.isNull()) return screen_;
  QImage blank(size(), QImage::Format_ARGB32);
  blank.fill(palette().color(QPalette::Window));
  return blank;
}

void ShowImage::copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) {
  if (screen_.isNull() || screen_.format() != QImage::Format_ARGB32) {
    screen_ = snapshot().convertToFormat(QImage::Format_ARGB32);
  }
  if (from.isEmpty() || to.isEmpty()) return;
  StretchCopy(screen_, bitmap, from, to);
  changed_ |= to;
}

void ShowImage::frameEnded() {
  // The frame's copies reach the screen together.
  if (changed_.isEmpty()) return;
  repaint(changed_);
  changed_ = QRegion();
}

void ShowImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (screen_.isNull()) {
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    return;
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(event->rect(), screen_, event->rect());
}

}  // namespace lumagrove
