// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/password_dialog.h"

#include <QDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "platform/display.h"

namespace lumagrove {
namespace {

constexpr int kGrabDelayMs = 100;
constexpr int kReleaseWaitMs = 1000;

// The keys held down in the dialog, so that their releases (Return's, which
// closes it) stay with the dialog instead of reaching the show.
class HeldKeys final : public QObject {
 public:
  bool empty() const { return held_.empty(); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) {
        if (event->type() == QEvent::KeyPress) {
          held_.insert(key->key());
        } else {
          held_.erase(key->key());
        }
      }
    }
    return false;
  }

 private:
  std::set<int> held_;
};

}  // namespace

// A window of its own over the show; on Wayland, where the compositor gives
// a new window no keyboard while a full-screen one holds it, a part of the
// show's own window.
bool AskPassword(QWidget* over, const QString& title, PasswordCheck& check, int timeoutMs) {
  const bool inside = over && ShowsOnWayland();
  QDialog dialog(over, inside ? Qt::SubWindow : Qt::Dialog | Qt::WindowStaysOnTopHint);
  dialog.setAutoFillBackground(true);
  dialog.setObjectName("PasswordDialog");
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QObject::tr("Type your password to end the screen saver."), &dialog));
  auto* field = new QLineEdit(&dialog);
  field->setEchoMode(QLineEdit::Password);
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  QTimer::singleShot(timeoutMs, &dialog, &QDialog::reject);  // nobody there: the show goes on
  dialog.adjustSize();
  if (over) dialog.move((inside ? over->rect() : over->geometry()).center() - dialog.rect().center());
  // The keyboard is the dialog's once its window is on the screen (the show
  // had it grabbed; without a window manager nobody else gives it focus).
  QTimer::singleShot(kGrabDelayMs, &dialog, [&dialog, field] {
    dialog.activateWindow();
    field->setFocus();
    field->grabKeyboard();  // the keys go to the field; Return and Esc pass on to the dialog
  });
  HeldKeys held;
  field->installEventFilter(&held);
  const bool answered = dialog.exec() == QDialog::Accepted;
  QElapsedTimer waited;
  waited.start();
  while (!held.empty() && waited.elapsed() < kReleaseWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  field->releaseKeyboard();
  std::string password = field->text().toStdString();
  field->clear();
  const bool passed = answered && check.check(password);
  std::fill(password.begin(), password.end(), '\0');
  return passed;
}

}  // namespace lumagrove
