// SPDX-License-Identifier: GPL-3.0-or-later
// The running show of the main window: the scheduler on a Qt timer, the
// application-wide exit test, the presentation panel, and the end of the show.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cursor_switch.h"
#include "app/presentation_panel.h"
#include "exit/exit_conditions.h"
#include "package/package.h"
#include "slideshow/item_loader.h"
#include "slideshow/scheduler.h"

namespace lumagrove {

class QtSlideTimer final : public SlideTimer {
 public:
  QTimer timer;
  void start() override { timer.start(); }
  void stop() override { timer.stop(); }
  bool active() const override { return timer.isActive(); }
  void setInterval(int milliseconds) override { timer.setInterval(milliseconds); }
  int interval() const override { return timer.interval(); }
};

class ShowController final : public QObject, public ShowHost {
 public:
  struct Links {
    std::string exit;  // opened at close
    std::string f1;    // replaces the exit link when F1 ended the show
  };
  // `closeWindow` closes the main window (FormClose follows).
  ShowController(QWidget& window, const Package& package, ShowState& state, ItemLoader& loader, CursorSwitch& cursor,
                 bool presentation, std::function<void()> closeWindow);
  ~ShowController() override;

  // The show start: the first item, the timer, the exit test from now on.
  void start();
  // The host ends the show (XScreenSaver): no input of ours ends it.
  void leaveEndToHost() { exitTestOn_ = false; }
  // The X server knows the pointer's place only once the pointer has come
  // over one of its windows (XWayland, until the compositor shows the
  // pointer over the show): the first movement tells the place movements
  // count from, and ends nothing.
  void pointerPlaceFromFirstMotion() { firstMotionIsPlace_ = true; }
  // Everything stops; the exit test is removed (FormHide).
  void stop();
  bool stopped() const { return stopped_; }
  // The window is on the screen: the pointer's place there is the one the
  // movement threshold counts from.
  void windowShown();
  // Called when a transition's worker has ended; nothing once stopped.
  void transitionEnded();

  const std::string& exitLink() const { return links_.exit; }
  // Asks for the user's password before the show ends; true: it may end.
  // Unset: it always may.
  std::function<bool()> verifyPassword;
  // Stops the video, the music and the entry sound when the show ends.
  std::function<void()> stopMedia;
  // Starts the music again when a refused password lets the show go on
  // after its media were stopped.
  std::function<void()> restartMedia;
  const ExitTest& exitTest() const { return exitTest_; }
  Scheduler& scheduler() { return scheduler_; }
  // The next item now: a video or Flash movie that ended moves the show on.
  void nextItemAtOnce() {
    afterLoading([this] {
      timer_.setInterval(1);
      timer_.start();
    });
  }

  // ShowHost
  void LoadImage(int index, bool desktopStart) override;
  int CurrentItem() const override { return loader_.CurrentItem; }
  bool VideoPlaying() const override { return loader_.videoPlaying(); }
  bool FlashShowing() const override { return loader_.flashShowing(); }
  void CloseAndStopFlash() override { loader_.CloseAndStopFlash(); }
  void FinishScreenSaver(bool verify) override;
  void StopGif() override { loader_.services().StopGif(); }
  void AnimateGif() override { loader_.services().AnimateGif(); }
  bool transitionBusy() const override;
  bool finishing() const override;
  void skipTransition() override;
  void waitForTransitionEnd() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply(const ExitDecision& decision);
  void goOnAfterRefusal();
  void PresPanelHideTimerTimer();
  void tick();
  // Runs `command` (a presentation command, the next item after a clip) now,
  // or, while an item loads and the window serves its events, once the
  // scheduler has finished with that item: the scheduler never takes a
  // command half-way through a change, and no command is lost.
  void afterLoading(std::function<void()> command);

  QWidget& window_;
  ShowState& state_;
  ItemLoader& loader_;
  CursorSwitch& cursor_;
  bool presentation_;
  std::function<void()> closeWindow_;
  Links links_;
  QtSlideTimer timer_;
  Scheduler scheduler_;
  ExitTest exitTest_;
  PresPanel* presPanel_ = nullptr;
  QTimer presPanelHideTimer_;
  bool filtering_ = false;
  bool exitTestOn_ = true;
  bool firstMotionIsPlace_ = false;
  bool stopped_ = false;
  bool loading_ = false;
  std::vector<std::function<void()>> afterLoading_;
};

}  // namespace lumagrove
