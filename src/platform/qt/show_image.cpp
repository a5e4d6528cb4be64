// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/show_image.h"

#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <utility>

#include "base/steady_time.h"
#include "platform/stretch_copy.h"

namespace lumagrove {
namespace {

// The screen before its first picture: black, as the show's bitmap starts;
// never the toolkit's window colour.
constexpr QColor kBlank(0, 0, 0);

// "lumagrove.presentation.info=true" in QT_LOGGING_RULES prints the refresh
// rate the screen is paced at.
Q_LOGGING_CATEGORY(lcPresentation, "lumagrove.presentation", QtWarningMsg)

}  // namespace

ShowImage::ShowImage(QWidget* parent)
    : QWidget(parent),
      pacer_(
          kFallbackRefreshRate, SteadyMicroseconds,
          [this](int64_t wait) {
            // Rounded up, so the timer is not set short of the refresh: a wait of 1001
            // microseconds becomes 2 ms.
            const auto milliseconds = static_cast<int>((wait + 999) / 1000);
            QTimer::singleShot(milliseconds, Qt::PreciseTimer, this, [this] { pacer_.refreshDue(); });
          },
          [this] { presentChanged(); }) {
  // Qt erases nothing before a paint, so paintEvent() must fill the whole area it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

namespace {

// The logical rectangle that covers the device rectangle `area` at `ratio`.
QRect logicalCover(const QRect& area, qreal ratio) {
  // Rounded outwards, so no changed pixel is missed: at ratio 1.5, device columns 1 to 3 give
  // logical columns 0 to 2. QRect's right and bottom are inclusive, hence the + 1 here and the - 1
  // below.
  const int left = static_cast<int>(std::floor(area.left() / ratio));
  const int top = static_cast<int>(std::floor(area.top() / ratio));
  const int right = static_cast<int>(std::ceil((area.right() + 1) / ratio));
  const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) / ratio));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

QSize ShowImage::deviceSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void ShowImage::showNow(const QImage& picture) {
  bitmap_ = picture;
  screen_ = picture;
  repaint();
}

QImage ShowImage::snapshot() const {
  if (!screen_.isNull()) return screen_;
  QImage blank(deviceSize(), QImage::Format_ARGB32);
  blank.fill(kBlank);
  return blank;
}

void ShowImage::copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) {
  // StretchCopy() needs 32-bit pixels in the target. Before the first picture, snapshot() supplies
  // a black one of the widget's device size.
  if (screen_.isNull() || screen_.format() != QImage::Format_ARGB32) {
    screen_ = snapshot().convertToFormat(QImage::Format_ARGB32);
  }
  if (from.isEmpty() || to.isEmpty()) return;
  StretchCopy(screen_, bitmap, from, to);
  // In device pixels; gathered here until presentChanged() repaints them together.
  changed_ |= to;
}

double ShowImage::refreshRate() const {
  return RefreshRateOrFallback(screen() ? screen()->refreshRate() : 0.0);
}

void ShowImage::frameEnded() {
  if (changed_.isEmpty()) return;
  // Compared at each frame with changes, so the pacer follows a window moved to another monitor.
  // `pacedRate_` starts at 0, so the first such frame sets the rate.
  if (const double rate = refreshRate(); rate != pacedRate_) {
    pacedRate_ = rate;
    pacer_.setRefreshRate(rate);
    qCInfo(lcPresentation, "refresh rate %.2f Hz", rate);
  }
  pacer_.frameReady();
}

bool ShowImage::showsFrame(int64_t arrives, int64_t nextArrives) const {
  // Both arguments count from now, while the pacer works in absolute time. With arrivals at 2000
  // and 10000, a presentation at 6000 shows the frame and one at 12000 does not.
  const int64_t now = SteadyMicroseconds();
  return pacer_.presentsAt(now + arrives) < now + nextArrives;
}

void ShowImage::presentChanged() {
  if (changed_.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1.0) {
    repaint(changed_);
  } else {
    QRegion logical;
    for (const QRect& area : changed_) logical |= logicalCover(area, ratio);
    repaint(logical);
  }
  // repaint() paints before it returns, so the region can be emptied here.
  changed_ = QRegion();
}

void ShowImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (screen_.isNull()) {
    painter.fillRect(event->rect(), kBlank);
    return;
  }
  // Picture pixels replace what is there, alpha included, instead of being blended with it.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Logical rectangle to device pixels of the picture, one to one.
  const qreal ratio = devicePixelRatioF();
  const QRectF area(event->rect());
  painter.drawImage(area, screen_,
                    QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
  // The exchange empties the callback, so later paints find none. A blank paint returns earlier
  // and leaves it waiting for a picture.
  if (afterFirstPaint) QTimer::singleShot(0, this, std::exchange(afterFirstPaint, nullptr));
}

}  // namespace lumagrove
