// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/show_controller.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "slideshow/item_loader.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

constexpr int kPanelHideMs = 5000;
constexpr int kPanelBottomMargin = 20;

ExitSettings exitSettingsOf(const PackageDirectory& d) {
  return {d.DefaultExitMouseMove, d.DefaultExitMouseButton, d.DefaultExitKeyboard, d.DefaultExitESC};
}

// The input classes of the exit test; nullopt for everything else.
std::optional<Input> inputOf(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: return Input{InputKind::PointerMotion, QCursor::pos()};
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<const QMouseEvent*>(event);
      return Input{mouse->button() == Qt::LeftButton ? InputKind::LeftButton : InputKind::OtherButton, QCursor::pos()};
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<const QKeyEvent*>(event);
      if (key->isAutoRepeat() && event->type() == QEvent::KeyRelease) return std::nullopt;
      return Input{event->type() == QEvent::KeyPress ? InputKind::KeyPress : InputKind::KeyRelease, QCursor::pos(),
                   key->key() == Qt::Key_Escape, key->key() == Qt::Key_F1};
    }
    case QEvent::WindowDeactivate: return Input{InputKind::Deactivation, QCursor::pos()};
    default: return std::nullopt;
  }
}

}  // namespace

ShowController::ShowController(QWidget& window, const Package& package, ShowState& state, ItemLoader& loader,
                               CursorSwitch& cursor, bool presentation, std::function<void()> closeWindow)
    : window_(window),
      state_(state),
      loader_(loader),
      cursor_(cursor),
      presentation_(presentation),
      closeWindow_(std::move(closeWindow)),
      links_{package.string(kExitLink).text(), package.string(kF1Link).text()},
      scheduler_(ScheduleOf(package, presentation), *this, timer_, state.effectSelection),
      exitTest_(exitSettingsOf(package.directory), presentation) {
  connect(&timer_.timer, &QTimer::timeout, this, [this] { tick(); });
  loader_.onItemSeconds = [this](int item, int seconds) { scheduler_.setItemSeconds(item, seconds); };
  presPanelHideTimer_.setSingleShot(true);
  connect(&presPanelHideTimer_, &QTimer::timeout, this, [this] { PresPanelHideTimerTimer(); });
  if (presentation_) {
    presPanel_ = new PresPanel(&window_, {[this] {
                                            afterLoading([this] { scheduler_.ActPlayExecute(); });
                                            presPanel_->setPlaying(true);
                                          },
                                          [this] {
                                            afterLoading([this] { scheduler_.ActPauseExecute(); });
                                            presPanel_->setPlaying(false);
                                          },
                                          [this] { afterLoading([this] { scheduler_.ActBackExecute(); }); },
                                          [this] { afterLoading([this] { scheduler_.ActNextExecute(); }); },
                                          [this] { closeWindow_(); }});
    QSize screen = window_.size();
    presPanel_->move((screen.width() - kPresPanelSize.width()) / 2,
                     screen.height() - kPresPanelSize.height() - kPanelBottomMargin);
  }
}

ShowController::~ShowController() {
  stop();
  loader_.onItemSeconds = nullptr;
}

void ShowController::start() {
  exitTest_.recordPointer(QCursor::pos());  // taken again when the window is shown
  if (presPanel_) exitTest_.setPanel(QRect(window_.mapToGlobal(presPanel_->pos()), presPanel_->size()));
  scheduler_.startShow(state_.desktopStart, loader_.ShowNextAtOnce);
  if (!exitTestOn_) return;
  qApp->installEventFilter(this);
  filtering_ = true;
}

void ShowController::windowShown() { exitTest_.recordPointer(QCursor::pos()); }

void ShowController::transitionEnded() {
  if (!stopped_) scheduler_.RestartTimer();
}

void ShowController::stop() {
  stopped_ = true;
  if (filtering_) qApp->removeEventFilter(this);
  filtering_ = false;
  timer_.stop();
  presPanelHideTimer_.stop();
}

bool ShowController::eventFilter(QObject* watched, QEvent* event) {
  // Each input reaches the window first, then its widgets: take it once.
  // Losing the activation is told to the show's widget, not to its window.
  bool deactivation = event->type() == QEvent::WindowDeactivate && watched == &window_;
  if (!watched->isWindowType() && !deactivation) return false;
  if (event->type() == QEvent::MouseMove && firstMotionIsPlace_) {
    firstMotionIsPlace_ = false;
    exitTest_.recordPointer(QCursor::pos());
    return false;
  }
  if (event->type() == QEvent::MouseMove && presPanel_ && presPanel_->isVisible() &&
      presPanel_->geometry().contains(window_.mapFromGlobal(QCursor::pos()))) {
    presPanelHideTimer_.start(kPanelHideMs);
  }
  if (auto input = inputOf(event)) {
    apply(exitTest_.DeactivateScrSaver(*input, scheduler_.Suspended(), !links_.f1.empty()));
  }
  return false;  // every input goes on to its normal handling
}

void ShowController::apply(const ExitDecision& decision) {
  if (decision.showPanel && presPanel_) {
    presPanel_->show();
    presPanel_->raise();
    presPanelHideTimer_.start(kPanelHideMs);
  }
  if (decision.showCursor) cursor_.SetCursorVisible(true);
  if (decision.nextItem) afterLoading([this] { scheduler_.ActNextExecute(); });
  if (decision.ends) {
    if (decision.useF1Link) links_.exit = links_.f1;
    FinishScreenSaver(true);
  }
}

void ShowController::LoadImage(int index, bool desktopStart) {
  loading_ = true;
  loader_.LoadImage(index, desktopStart);
  loading_ = false;
  // After the scheduler's step that asked for this item has set its timer.
  if (!afterLoading_.empty()) {
    QTimer::singleShot(0, this, [this] {
      for (auto& command : std::exchange(afterLoading_, {})) {
        if (!stopped_) command();
      }
    });
  }
}

// A tick while an item loads (the timer restarted when a refused password
// let the show go on) is dropped: the step that loads sets the timer anew.
void ShowController::tick() {
  if (loading_) {
    timer_.stop();
    return;
  }
  scheduler_.TimerTimer();
}

void ShowController::afterLoading(std::function<void()> command) {
  if (loading_) {
    afterLoading_.push_back(std::move(command));
  } else {
    command();
  }
}

void ShowController::PresPanelHideTimerTimer() {
  if (!presPanel_) return;
  QRect bounds(window_.mapToGlobal(presPanel_->pos()), presPanel_->size());
  if (bounds.contains(QCursor::pos())) return;  // the panel stays until the mouse moves again
  presPanel_->hide();
  cursor_.SetCursorVisible(false);
}

void ShowController::FinishScreenSaver(bool verify) {
  if (verify && !TransitionRunning()) {
    scheduler_.Suspend();  // the exit test ignores all input meanwhile, the dialog's own included
    verify = !verifyPassword || verifyPassword();
    scheduler_.Resume();
    // Refused: only movement from where the pointer is now asks again, not
    // the events the dialog's closing brings.
    if (!verify) {
      exitTest_.recordPointer(QCursor::pos());
      if (TransAbort) goOnAfterRefusal();
    }
  }
  if (!verify) return;
  try {
    StopGif();
    if (stopMedia) stopMedia();
    if (!TransitionRunning()) {
      closeWindow_();
    } else {
      // The worker stops at its next step without its last picture; its
      // completion closes the window.
      TransAbort = true;
      TransNoRepaint = true;
    }
  } catch (...) {
  }
}

// The password was refused after a transition had been cut short for the
// end: the show runs again as it was before the input, so that nothing asks
// again until new input comes. The item whose transition was cut shows
// whole, its GIF moves, the music plays again; the timer runs (Resume).
void ShowController::goOnAfterRefusal() {
  TransAbort = false;
  TransNoRepaint = false;
  loader_.showLoadedInFull();
  AnimateGif();
  if (restartMedia) restartMedia();
}

bool ShowController::transitionBusy() const { return TransitionRunning(); }
bool ShowController::finishing() const { return TransAbort; }
void ShowController::skipTransition() { TransSkip = true; }

void ShowController::waitForTransitionEnd() {
  // The worker's completion too: a completion served after this returns would
  // re-arm the timer with the item's display time over what the caller sets.
  while (TransitionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace lumagrove
