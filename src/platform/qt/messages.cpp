// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "platform/display.h"

namespace lumagrove {
namespace {

// The texts use CR LF line breaks; Qt and terminals want LF.
QString withLineFeeds(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Whether a person sees a message box: Qt's platform where it runs already,
// otherwise the one chosen for a window of its own.
bool messageBoxSeen() {
  if (QApplication::instance()) return QGuiApplication::platformName() == QLatin1String("xcb") || ShowsOnWayland();
  const QtPlatform chosen = SelectQtPlatform(true);
  return chosen == QtPlatform::Xcb || chosen == QtPlatform::Wayland;
}

}  // namespace

void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) {
  if (!messageBoxSeen()) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), withLineFeeds(text).toStdString().c_str());
    return;
  }
  std::unique_ptr<QApplication> ownApp;
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "lumasaver";
    static char* argv[] = {name, nullptr};
    ownApp = std::make_unique<QApplication>(argc, argv);
  }
  QMessageBox box(qtIcon(icon), QString::fromStdString(caption), withLineFeeds(text), QMessageBox::Ok);
  box.exec();
}

}  // namespace lumagrove
