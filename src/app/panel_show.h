// SPDX-License-Identifier: GPL-3.0-or-later
// The show that the settings panel's Preview button runs: this program again,
// full screen as the screen saver host starts it, with the settings just
// stored, until a key or the mouse ends it. The panel waits meanwhile.
#pragma once

#include <QProcess>
#include <QString>
#include <functional>

namespace lumagrove {

class PanelShow {
 public:
  PanelShow();
  ~PanelShow();
  PanelShow(const PanelShow&) = delete;
  PanelShow& operator=(const PanelShow&) = delete;

  // Starts `program` as a show; false, with nothing started, when it cannot
  // be (or one runs already).
  bool start(const QString& program);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  // Called once the show has ended.
  std::function<void()> onEnded;

 private:
  QProcess process_;
};

}  // namespace lumagrove
