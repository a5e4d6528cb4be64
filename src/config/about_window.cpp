// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/about_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "config/design_layout.h"
#include "config/program_icon.h"
#include "exit/links.h"
#include "package/captions.h"
#include "package/windows1252.h"
#include "platform/qt/click_label.h"
#include "platform/qt/control_captions.h"

namespace lumagrove {
namespace {

// Builds a fixed-size about dialog from a table of controls, then fills it with the package's
// title, text and website. The constructor creates the layout, looks the controls up by name, and
// sets captions and sizes. The package's texts are put in by FormShow, which showEvent runs on
// each show, and a click on the link opens the website's address.
constexpr QSize kClientSize{354, 211};

// The names must match those the constructor passes to get() and FormShow passes to place(). Text
// names ScrollBox1 as its parent, so its rectangle starts at 0, 0.
constexpr ControlRow kAboutControls[] = {
    {"imgIcon", ControlKind::Picture, "", {16, 16, 32, 32}},
    {"Title", ControlKind::Heading, "", {64, 16, 281, 26}, "Screen Saver"},
    {"ScrollBox1", ControlKind::ScrollBox, "", {64, 48, 281, 85}},
    {"Text", ControlKind::Text, "ScrollBox1", {0, 0, 281, 85}},
    {"Link", ControlKind::Link, "", {64, 136, 193, 17}},
    {"Bevel1", ControlKind::Rule, "", {8, 164, 337, 2}},
    {"btnClose", ControlKind::Button, "", {264, 176, 82, 25}, "Close"},
};

QString utf8Of(const Package& package, PackageString which) {
  return QString::fromStdString(package.string(which).text());
}

// The label shows as much of `text` as its width holds; all of it as a tip.
void showElided(QLabel& label, const QString& text) {
  // Measures against the label's present width, so the label must have its final size before this
  // is called.
  label.setText(label.fontMetrics().elidedText(text, Qt::ElideRight, label.width()));
  // The tip is set only when the text was shortened, and an empty one clears a tip left from an
  // earlier call.
  label.setToolTip(label.text() == text ? QString() : text);
}

}  // namespace

TAboutWindow::TAboutWindow(const Package& package, QWidget* parent)
    : QDialog(parent), package_(package), layout_(std::make_unique<DesignLayout>(*this, kAboutControls)) {
  setObjectName("TAboutWindow");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  imgIcon = layout_->get<QLabel>("imgIcon");
  Title = layout_->get<QLabel>("Title");
  Text = layout_->get<QLabel>("Text");
  Link = layout_->get<ClickLabel>("Link");
  btnClose = layout_->get<QPushButton>("btnClose");
  imgIcon->setPixmap(ProgramIcon().pixmap(32, 32));
  // The captions come before fitCaptions and placeAll, so that the layout works with the texts
  // that will be shown.
  RenameFormControls();
  layout_->fitCaptions();
  layout_->placeAll();
  setFixedSize(layout_->scaled(kClientSize));
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  Link->onClick = [this] { LinkClick(); };
}

TAboutWindow::~TAboutWindow() = default;

void TAboutWindow::RenameFormControls() { setControlCaptions(*this, captionsOf(kAboutForm)); }

std::string TAboutWindow::linkAddress() const {
  return withDefaultScheme(package_.string(kWebsite).text());
}

void TAboutWindow::LinkClick() { OpenLinkNoWait(linkAddress()); }

void TAboutWindow::showEvent(QShowEvent* event) {
  // Runs before the base handler, so the texts and the position are set by the time it handles the
  // event.
  FormShow();
  QDialog::showEvent(event);
}

void TAboutWindow::FormShow() {
  const QString title = utf8Of(package_, kTitle);
  showElided(*Title, title.isEmpty() ? QStringLiteral("Screen Saver") : title);
  const QString about = utf8Of(package_, kAboutText);
  Text->setText(about.isEmpty() ? QString(kDefaultAboutText) : about);
  const QString website = utf8Of(package_, kWebsite);
  Link->setVisible(!website.isEmpty());
  // The resize below may have narrowed the link on an earlier show, so its full width is put back
  // before the text is elided against it.
  layout_->place("Link", {64, 136, 193, 17});  // at most this wide
  showElided(*Link, website);
  // Narrows the link to its text, so that the empty space beside a short address is not part of
  // the label.
  Link->resize(std::min(Link->width(), Link->sizeHint().width()), Link->height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), frameGeometry().size());  // move() places the frame
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace lumagrove
