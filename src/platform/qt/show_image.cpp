#include "platform/qt/show_image.h"

#include <QPaintEvent>
#include <QPainter>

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
