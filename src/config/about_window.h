// SPDX-License-Identifier: GPL-3.0-or-later
// TAboutWindow, "About": the program's icon, the screen saver's title, its
// about text and its website address, which a click opens.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "package/package.h"

class QLabel;
class QPushButton;

namespace lumagrove {

class ClickLabel;
class DesignLayout;

// What the About window says when the package has no about text.
inline constexpr const char* kDefaultAboutText =
    "A screen saver made with Lumagrove Saver. It shows its pictures one after another with transition effects, "
    "with music where it has some; the tabs of its configuration panel choose how.";

class TAboutWindow final : public QDialog {
 public:
  // The texts are read from `package` each time the window is shown: the
  // website address may have changed in between.
  explicit TAboutWindow(const Package& package, QWidget* parent = nullptr);
  ~TAboutWindow() override;

  // The captions from the package's text table.
  void RenameFormControls();
  // The address that a click on the link opens: the website address with
  // "http://" in front when it has no scheme.
  std::string linkAddress() const;
  void LinkClick();

  QLabel* imgIcon;
  QLabel* Title;
  QLabel* Text;
  ClickLabel* Link;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  const Package& package_;
  std::unique_ptr<DesignLayout> layout_;
};

}  // namespace lumagrove
