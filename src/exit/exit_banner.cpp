// SPDX-License-Identifier: GPL-3.0-or-later
#include "exit/exit_banner.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "exit/links.h"
#include "package/stored_file.h"
#include "package/temp_folder.h"
#include "package/windows1252.h"
#include "platform/qt/click_label.h"
#include "slideshow/picture_loader.h"

namespace lumagrove {
namespace {

// Copies the banner picture out of the package to a temporary file, loads it and shows it in a
// modal dialog that paints it at its own size. DisplayExitBanner blocks in exec() until a click on
// the picture accepts the dialog, or the close symbol or close() rejects it. window_ points to
// that dialog, a local variable, only while it runs.
constexpr int kCloseSize = 21;
constexpr int kCloseTop = 8;
constexpr int kCloseRight = 9;

// The close symbol: a cross on a dark round button.
QPixmap closeSymbol() {
  QImage image(kCloseSize, kCloseSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(QColor(0x40, 0x40, 0x40, 0xE0));
  painter.drawEllipse(QRectF(0.75, 0.75, kCloseSize - 1.5, kCloseSize - 1.5));
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(7, 7), QPointF(kCloseSize - 7, kCloseSize - 7));
  painter.drawLine(QPointF(kCloseSize - 7, 7), QPointF(7, kCloseSize - 7));
  return QPixmap::fromImage(image);
}

}  // namespace

TExitWindow::TExitWindow(const QImage& picture, std::string link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(picture),
      link_(std::move(link)) {
  setWindowTitle("Exit Banner");
  setObjectName("TExitWindow");
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setFixedSize(picture_.size());
  // The hand shows only where a click opens something; without a link a click still closes the
  // window.
  if (!link_.empty()) setCursor(Qt::PointingHandCursor);
  imgClose = new ClickLabel(this);
  imgClose->setObjectName("imgClose");
  imgClose->setPixmap(closeSymbol());
  imgClose->setCursor(Qt::PointingHandCursor);
  imgClose->setToolTip("Close");
  // Measured from the right edge: in a window 400 pixels wide the symbol starts at x = 400 - 9 -
  // 21 = 370.
  imgClose->setGeometry(width() - kCloseRight - kCloseSize, kCloseTop, kCloseSize, kCloseSize);
  imgClose->onClick = [this] { CloseClick(); };
}

// On a 1920 x 1080 screen at 0,0 a 401 x 301 window goes to 759,389. The screen's own origin is
// added, since it need not be 0,0.
QPoint TExitWindow::centredIn(const QRect& screen, QSize window) {
  return {screen.x() + (screen.width() - window.width()) / 2, screen.y() + (screen.height() - window.height()) / 2};
}

void TExitWindow::imgBannerClick() {
  if (!link_.empty()) OpenLinkNoWait(link_);
  accept();
}

void TExitWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Shape1 under the picture: white with a black outline.
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle, so it
  // is shrunk to keep them in the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawImage(0, 0, picture_);
}

void TExitWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on the release, and only inside the window: dragging off before letting go cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) imgBannerClick();
}

void ExitBanner::DisplayExitBanner(const std::string& programFile, const Package& package) {
  if (created_) return;
  const auto& d = package.directory;
  if (d.ExitBannerStoredSize <= 0) return;
  // Set before the attempt, so a banner that fails to extract or load is not tried again. A
  // package without a banner returns earlier and leaves it unset.
  created_ = true;
  try {
    const std::string path = tempFileName("SSEB", d.ExitBannerExt);
    if (path.empty()) return;
    (void)extractStoredFile(StoredUse::Picture, programFile, path, sectionFile(package, Section::ExitBanner));
    QImage picture = LoadPicture(path, d.ExitBannerExt).image;  // the file stays until the folder goes
    if (picture.isNull()) return;
    TExitWindow window(picture, package.string(kExitBannerLink).text());
    window.move(TExitWindow::centredIn(QGuiApplication::primaryScreen()->geometry(), window.size()));
    window_ = &window;
    window.exec();
    window_ = nullptr;
  } catch (const std::exception&) {
    // The dialog is already destroyed when an exception gets here; clearing the pointer keeps
    // close() and showing() from using it.
    window_ = nullptr;  // no banner, no message
  }
}

void ExitBanner::close() {
  // Ends the exec() in DisplayExitBanner, which then clears window_ and returns.
  if (window_) window_->reject();
}

}  // namespace lumagrove
