// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/scheduler.h"

#include <algorithm>
#include <cstdint>

#include "base/random.h"
#include "package/package.h"
#include "slideshow/item_loader.h"

namespace lumagrove {

// Decides which item comes next and how long each one stays. A one-shot cycle drives it:
// TimerTimer stops the timer, loads the item in counter_, lets ChooseNextCounter pick the
// following one, then restarts the timer unless something holds the show. While a transition runs
// the timer stays off until RestartTimer. counter_ therefore names the item to load next, not the
// one on screen, and the Act methods steer by changing it or by making the timer fire at once.
ScheduleSettings ScheduleOf(const Package& package, bool presentation) {
  const auto& d = package.directory;
  ScheduleSettings settings;
  settings.itemCount = static_cast<int>(package.items.size());
  settings.displayOrder = d.DefaultDisplayOrder;
  settings.introItem = d.IntroItem;
  settings.seconds = d.DefaultSeconds;
  settings.presentation = presentation;
  for (const auto& item : package.items) {
    settings.itemSeconds.push_back(item.ItemSeconds);
    settings.itemIsFlash.push_back(itemKindOf(item.Extension) == ItemKind::Flash);
  }
  return settings;
}

bool Scheduler::flashItem(int index) const {
  // The bounds check makes the index -1 of an empty show answer false.
  return index >= 0 && index < static_cast<int>(settings_.itemIsFlash.size()) && settings_.itemIsFlash[index];
}

// Asks the host for the item on screen, because counter_ has usually moved on by now.
int Scheduler::itemInterval() const { return displayIntervalMs(host_.CurrentItem()); }

int Scheduler::displayIntervalMs(int item) const {
  int64_t seconds = settings_.seconds;
  if (item >= 0 && item < static_cast<int>(settings_.itemSeconds.size()) && settings_.itemSeconds[item] > 0) {
    seconds = settings_.itemSeconds[item];
  }
  // A stored time of 0 or less would change items without a pause.
  if (seconds <= 0) seconds = 1;
  // Multiplied in 64 bits and capped before narrowing: 3,000,000 seconds would be 3,000,000,000
  // ms, more than an int holds.
  return static_cast<int>(std::min(seconds * 1000, int64_t{kLongestIntervalMs}));
}

void Scheduler::startShow(bool& desktopStart, bool& showNextAtOnce) {
  const int n = settings_.itemCount;
  counter_ = -1;
  if (settings_.introItem && n > 0) {
    counter_ = 0;
  } else {
    ChooseNextCounter();
  }
  if (desktopStart) showNextAtOnce = true;
  host_.LoadImage(counter_, desktopStart);
  // After a desktop start counter_ stays put, so the first tick, 1 ms later, loads this same index
  // as a normal item.
  if (!desktopStart) ChooseNextCounter();
  if (n <= 0 || host_.VideoPlaying()) {
    timer_.stop();
  } else if (desktopStart) {
    timer_.setInterval(1);
    timer_.start();
  } else {
    timer_.setInterval(itemInterval());
    timer_.start();
    if (n == 1 && !flashItem(0)) timer_.stop();
    if (settings_.presentation && !playing_) timer_.stop();
  }
  desktopStart = false;
}

void Scheduler::TimerTimer() {
  if (host_.finishing()) {
    host_.FinishScreenSaver(true);
    return;
  }
  timer_.stop();
  host_.StopGif();
  if (host_.FlashShowing()) host_.CloseAndStopFlash();
  settings_.preview ? host_.LoadPreviewImage() : host_.LoadImage(counter_, false);
  ChooseNextCounter();
  const int n = settings_.itemCount;
  timer_.setInterval(itemInterval());
  bool off = n <= 1 || settings_.preview || host_.VideoPlaying() || host_.transitionBusy() ||
             (settings_.presentation && !playing_);
  off ? timer_.stop() : timer_.start();
  // Comes after the stop for n <= 1, so a lone Flash item is loaded again when its interval ends.
  if (n == 1 && flashItem(0)) timer_.start();
}

void Scheduler::RestartTimer() {
  if (!(settings_.presentation && !playing_)) {
    timer_.setInterval(itemInterval());
    timer_.start();
  }
  if (host_.finishing()) {
    host_.FinishScreenSaver(true);
    host_.DisplayExitBanner();
  } else {
    host_.AnimateGif();
  }
}

void Scheduler::ChooseNextCounter() {
  const int n = settings_.itemCount;
  const int prev = counter_;
  prevCounter_ = counter_;
  // A stored order other than random or shuffle is taken as sequential, so
  // that the intro item's rule below always finds another item.
  const bool sequential = settings_.displayOrder != 1 && settings_.displayOrder != 2;
  if (n > 0) {
    do {
      if (sequential) {
        if (!goBack_) {
          counter_ = (counter_ + 1) % n;
        } else {
          // In C++ -1 % n is negative or zero: from item 0 of 5 this gives -1, which wraps to 4.
          counter_ = (counter_ - 1) % n;
          if (counter_ < 0) counter_ = n - 1;
        }
      } else {
        if (orderList_.empty()) {
          for (int i = 0; i < n; ++i) orderList_.push_back(i);
          // At least 3n + 1 swaps (13 for n = 4), then more until the back, which is picked first,
          // differs from prev.
          for (int i = 1;; ++i) {
            std::swap(orderList_[Random(n)], orderList_[Random(n)]);
            if ((i > 3 * n && orderList_.back() != prev) || n < 2) break;
          }
        }
        counter_ = orderList_.back();
        if (settings_.displayOrder == 1) {
          orderList_.pop_back();
        } else {
          // The front moves to the back, so the list never empties and one order repeats: a, b, c
          // plays c, a, b, c.
          std::rotate(orderList_.begin(), orderList_.begin() + 1, orderList_.end());
        }
      }
    } while (n > 1 && settings_.introItem && counter_ <= 0);
  }
  if (n <= 1 || (settings_.introItem && n <= 2 && prev != 0)) effect_.clear();
  goBack_ = false;
}

void Scheduler::Suspend() {
  suspended_ = true;
  timer_.stop();
}

void Scheduler::Resume() {
  timer_.start();
  suspended_ = false;
}

void Scheduler::skipRunningTransition() {
  if (!host_.transitionBusy()) return;
  host_.skipTransition();
  // Never two workers: the next item waits for the one cut short to end.
  host_.waitForTransitionEnd();
}

void Scheduler::ActNextExecute() {
  skipRunningTransition();
  timer_.setInterval(1);
  timer_.start();
}

void Scheduler::ActBackExecute() {
  skipRunningTransition();
  // counter_ is already one ahead: with item 2 showing it is 3, prevCounter_ is 2, and stepping
  // back gives 1.
  counter_ = prevCounter_;
  goBack_ = true;
  ChooseNextCounter();
  timer_.setInterval(1);
  timer_.start();
}

void Scheduler::ActPlayExecute() {
  playing_ = true;
  if (!host_.transitionBusy()) {
    timer_.setInterval(1);
    timer_.start();
  }
}

void Scheduler::ActPauseExecute() {
  // Cleared before the skip, so that in a presentation RestartTimer leaves the timer stopped.
  playing_ = false;
  timer_.stop();
  if (host_.transitionBusy()) host_.skipTransition();
}

}  // namespace lumagrove
