// SPDX-License-Identifier: GPL-3.0-or-later
// The presentation panel: Play, Pause, Back, Next and Close, shown while the
// mouse moves in presentation mode.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>

namespace lumagrove {

inline constexpr QSize kPresPanelSize{193, 41};

class PresPanel final : public QWidget {
 public:
  struct Actions {
    std::function<void()> play, pause, back, next, close;
  };
  PresPanel(QWidget* parent, Actions actions);

  // ActPlay is enabled while paused, ActPause while playing.
  void setPlaying(bool playing);

 private:
  QToolButton* ActPlay;
  QToolButton* ActPause;
  QToolButton* ActBack;
  QToolButton* ActNext;
  QToolButton* ActClose;
};

}  // namespace lumagrove
