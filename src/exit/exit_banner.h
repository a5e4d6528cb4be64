// SPDX-License-Identifier: GPL-3.0-or-later
// The exit banner: the package's picture in a frameless window in the middle
// of the screen after the show has ended, with a close symbol; a click on
// the picture opens the exit banner's link.
#pragma once

#include <QDialog>
#include <QImage>
#include <string>

#include "package/package.h"

namespace lumagrove {

class ClickLabel;

class TExitWindow final : public QDialog {
 public:
  // The window takes the picture's size; `link` may be empty.
  TExitWindow(const QImage& picture, std::string link, QWidget* parent = nullptr);

  // The window's place: in the middle of `screen`, halves truncated.
  static QPoint centredIn(const QRect& screen, QSize window);

  void imgBannerClick();
  void CloseClick() { reject(); }

  ClickLabel* imgClose;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  std::string link_;
};

// DisplayExitBanner, once per run: the owner of the run keeps one.
class ExitBanner {
 public:
  // Shows the banner of `package` (stored in `programFile`) modally and
  // returns when it is closed. Does nothing after the first call, or when
  // the package holds no banner; a banner that cannot be copied out or read
  // is not shown, without a message.
  void DisplayExitBanner(const std::string& programFile, const Package& package);

  bool showing() const { return window_ != nullptr; }
  // Closes a banner that shows: the close of the program goes on at once.
  void close();

 private:
  bool created_ = false;
  TExitWindow* window_ = nullptr;
};

}  // namespace lumagrove
