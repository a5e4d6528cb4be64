// SPDX-License-Identifier: GPL-3.0-or-later
// Which item the show loads next and when: the slide timer, the three display
// orders, per-item display times, the presentation commands, and holding the
// show while the exit asks for a password.
#pragma once

#include <string>
#include <vector>

namespace lumagrove {

struct Package;

// The slide timer.
class SlideTimer {
 public:
  virtual ~SlideTimer() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool active() const = 0;
  virtual void setInterval(int milliseconds) = 0;
  virtual int interval() const = 0;
};

// What the scheduler drives and reads in the rest of the show.
class ShowHost {
 public:
  virtual ~ShowHost() = default;
  virtual void LoadImage(int index, bool desktopStart) = 0;
  virtual int CurrentItem() const = 0;
  virtual bool VideoPlaying() const { return false; }
  virtual bool FlashShowing() const { return false; }
  virtual void StopGif() {}
  virtual void AnimateGif() {}
  virtual void CloseAndStopFlash() {}
  virtual void LoadPreviewImage() {}
  virtual void FinishScreenSaver(bool verify) = 0;
  virtual void DisplayExitBanner() {}
  // The transition engine's flags: a worker runs (TransBusy); the show is
  // finishing (TransAbort); ask the running worker to end at once (TransSkip).
  virtual bool transitionBusy() const = 0;
  virtual bool finishing() const = 0;
  virtual void skipTransition() = 0;
  // Serves the main thread until the transition worker has ended.
  virtual void waitForTransitionEnd() = 0;
};

// The longest display time a timer takes, in milliseconds (about 24.8 days);
// longer stored times are cut to it.
inline constexpr int kLongestIntervalMs = 2147483647;

// What the scheduler knows of the package and the settings.
struct ScheduleSettings {
  int itemCount = 0;
  int displayOrder = 0;  // 0 sequential, 1 random, 2 shuffle; any other value is taken as sequential
  bool introItem = false;
  int seconds = 5;               // 0 or less: one second
  std::vector<int> itemSeconds;  // per item; above 0 replaces `seconds`
  std::vector<bool> itemIsFlash;
  bool preview = false;
  bool presentation = false;
};

// The scheduler's view of a package's items and default settings.
ScheduleSettings ScheduleOf(const Package& package, bool presentation);

class Scheduler {
 public:
  // `effect` is the settings' effect selection, which the scheduler clears
  // when there is nothing left to change between.
  Scheduler(ScheduleSettings settings, ShowHost& host, SlideTimer& timer, std::string& effect)
      : settings_(std::move(settings)), host_(host), timer_(timer), effect_(effect) {}

  // The show start; `desktopStart` is the setting of that name, cleared for
  // the rest of the run; `showNextAtOnce` is the loader's flag.
  void startShow(bool& desktopStart, bool& showNextAtOnce);
  void TimerTimer();
  void RestartTimer();
  void ChooseNextCounter();
  void Suspend();
  void Resume();

  // The presentation commands.
  void ActNextExecute();
  void ActBackExecute();
  void ActPlayExecute();
  void ActPauseExecute();

  // An item's display time changed for the rest of the run (a Flash item
  // that plays until its end).
  void setItemSeconds(int item, int seconds) {
    if (item >= 0 && item < static_cast<int>(settings_.itemSeconds.size())) settings_.itemSeconds[item] = seconds;
  }

  // How long item `item` shows, in milliseconds: its own time or the
  // setting's, at least a second, at most kLongestIntervalMs.
  int displayIntervalMs(int item) const;

  bool playing() const { return playing_; }
  bool Suspended() const { return suspended_; }
  int Counter() const { return counter_; }
  int PrevCounter() const { return prevCounter_; }
  const std::vector<int>& OrderList() const { return orderList_; }

 private:
  int itemInterval() const;
  void skipRunningTransition();
  bool flashItem(int index) const;

  ScheduleSettings settings_;
  ShowHost& host_;
  SlideTimer& timer_;
  std::string& effect_;
  int counter_ = -1;
  int prevCounter_ = -1;
  std::vector<int> orderList_;
  bool goBack_ = false;
  bool suspended_ = false;
  bool playing_ = true;
};

}  // namespace lumagrove
