// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ss_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include "app/password_dialog.h"
#include "app/preview_image.h"
#include "app/startup_steps.h"
#include "config/banner_image.h"
#include "config/cfg_box.h"
#include "package/text_table.h"
#include "exit/links.h"
#include "package/temp_folder.h"
#include "platform/lazy_library.h"
#include "platform/display.h"
#include "platform/messages.h"
#include "platform/qt/frame_panel.h"
#include "platform/qt/media_panel.h"
#include "platform/x11_window.h"
#include "settings/desktop_settings.h"
#include "settings/settings.h"
#include "show/work_serving_events.h"
#include "transitions/catalogue.h"
#include "transitions/trans.h"

namespace lumagrove {
namespace {

constexpr int kHostWatchMs = 500;
// A window of XScreenSaver smaller than this is its settings' preview.
constexpr QSize kSmallestSoundWindow{640, 480};
// How long the close waits for a running transition to stop.
constexpr int kTransitionStopMs = 2000;
int monitorCount() { return static_cast<int>(QGuiApplication::screens().size()); }

// The show's X server is a Wayland compositor's XWayland (asked once).
bool showsThroughXWayland() {
  static const bool xwayland = QGuiApplication::platformName() == QLatin1String("xcb") && XServerIsXWayland();
  return xwayland;
}

}  // namespace

TSSWindow::TSSWindow(StartOptions options, RegistryStore& store, CursorDisplay& cursorDisplay)
    : options_(std::move(options)),
      store_(store),
      cursorDisplay_(cursorDisplay),
      cursor_(cursorDisplay),
      parts_(package_, state_, options_.packageFile, services_, *(image32_ = new ShowImage(this)), gifTimer_,
             GifAnimation::LateFrames::LookAgainLater) {
  image32_->hide();
  connect(&gifTimer_.timer, &QTimer::timeout, this, [this] { parts_.gif.GifTimerTimer(); });
  // An item is extracted and decoded while the window serves its events: the
  // user's input and a termination signal end the show whatever file loads.
  services_.loadWorkRunner = [this](const std::function<void()>& work) {
    RunServingEvents(work, [this] { return closing_; });
  };
  setWindowTitle(QString::fromStdString(title_));
  windowColor_ = Qt::black;
  FormCreate();
}

TSSWindow::~TSSWindow() {
  // FormDestroy
  ClearTextTable();
  if (mediaOpener_.joinable()) mediaOpener_.join();
}

void TSSWindow::FormCreate() {
  if (options_.presentation) {
    showActivation();
    kind_ = RunKind::Presentation;
    cursor_.SetCursorVisible(false);
  } else {
    activateFromCommandLine();
  }
  if (terminate_) return;
  if (showsItems(kind_)) {
    prepareShow();
  } else if (kind_ == RunKind::Preview) {
    windowColor_ = Qt::black;
    previewImage_ = LoadPreviewImage(options_.packageFile);
  }
}

// --- The host's side ---------------------------------------------------------

void TSSWindow::activateFromCommandLine() {
  switch (options_.request.mode) {
    case HostMode::Preview: previewActivation(); break;
    case HostMode::Hack: hackActivation(); break;
    case HostMode::Show: showActivation(); break;
    case HostMode::Password: passwordSetting(); break;
    case HostMode::Configuration: configActivation(); break;
  }
}

void TSSWindow::showActivation() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // The window and its drawing surface take the primary screen's size now:
  // the background is painted for it while the package is read.
  setGeometry(QGuiApplication::primaryScreen()->geometry());
  image32_->setGeometry(rect());
  image32_->show();
  cursorDisplay_.hideRequest();
  otherSaversHeld_ = std::make_unique<OtherSaversHeldOff>(title_);
  ScreenSaverMainSaverActive();
}

void TSSWindow::embedIn(uint32_t host) {
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  winId();  // makes the native window
  windowHandle()->setParent(QWindow::fromWinId(host));
  // exit() rather than quit(), which would first ask the gone host window to close.
  connect(&hostWatch_, &QTimer::timeout, this, [host] {
    if (!x11WindowExists(host)) QCoreApplication::exit(0);
  });
  hostWatch_.start(kHostWatchMs);
}

void TSSWindow::previewActivation() {
  if (options_.request.hostWindow) {
    embedIn(*options_.request.hostWindow);
  } else {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  setGeometry(QRect(QPoint(0, 0), kPreviewSize));
  ScreenSaverPreviewActive();
}

void TSSWindow::hackActivation() {
  const uint32_t host = options_.request.rootWindow ? x11RootWindow() : options_.request.hostWindow.value_or(0);
  const X11Area area = x11WindowArea(host);
  if (area.width <= 0 || area.height <= 0) {
    std::fprintf(stderr, "lumasaver: no window 0x%x to run in\n", host);
    requestTerminate(1);
    return;
  }
  embedIn(host);
  // XScreenSaver runs one of us per monitor, and a small one in its
  // settings: only the large window on the primary monitor plays sound.
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  const QRect window(area.x, area.y, area.width, area.height);
  hackSound_ = window.contains(primary.center()) && area.width >= kSmallestSoundWindow.width() &&
               area.height >= kSmallestSoundWindow.height();
  setGeometry(QRect(QPoint(0, 0), window.size()));
  image32_->setGeometry(rect());
  image32_->show();
  kind_ = RunKind::Hack;
}

void TSSWindow::configActivation() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  kind_ = RunKind::Configuration;
  ScreenSaverConfigBoxActive();
}

void TSSWindow::passwordSetting() {
  explainPasswordMode();
  requestTerminate(0);
}

// --- Mode events ---------------------------------------------------------------

void TSSWindow::ScreenSaverMainSaverActive() { kind_ = RunKind::Show; }

void TSSWindow::ScreenSaverPreviewActive() { kind_ = RunKind::Preview; }

void TSSWindow::ScreenSaverConfigBoxActive() {
  if (!readPackage(true)) return;
  buildConfigurationDialog();
}

bool TSSWindow::readPackage(bool configurationMode) {
  StartupSteps steps(store_, panel_, cursor_, monitorCount(), kind_ == RunKind::Presentation || options_.presentation,
                     state_.background,
                     [this](const Package&) { parts_.loader.assembleBackground(image32_->surfaceSize()); });
  steps.loadBanner = [this](const Package& package) { bannerImage_ = LoadBannerImage(options_.packageFile, package); };
  packageRead_ = ReadData(options_.packageFile, configurationMode, steps, package_);
  if (!packageRead_) {
    requestTerminate(1);
    return false;
  }
  state_.begin(package_);
  title_ = steps.title();
  windowColor_ = steps.windowColor();
  settingsDamage_ = steps.settingsDamage();
  playlist_ = steps.playlist();
  QCoreApplication::setApplicationName(QString::fromStdString(title_));
  setWindowTitle(QString::fromStdString(title_));
  return true;
}

// The media libraries and players cost a start some 200 ms: the first
// picture does not wait for them. Sound is set up once it is on its way to
// the screen (startSound), video at the first clip.
void TSSWindow::prepareShow() {
  if (!readPackage(false)) return;
  if (kind_ == RunKind::Presentation && !package_.directory.StandaloneAllowed) {
    requestTerminate(0);  // the package forbids it: end without a message
    return;
  }
  if (kind_ != RunKind::Hack) openSecondMonitor();  // XScreenSaver runs another of us there
  if (kind_ == RunKind::Hack && !hackSound_) state_.muteVideo = true;
  parts_.loader.needVideoItems = [this] { prepareVideo(); };
  prepareFlash();
  startShow();
}

MediaPanel& TSSWindow::mediaPanel() {
  if (!PanelDisplay) PanelDisplay = new QtMediaPanel(this);
  return *PanelDisplay;
}

// On Wayland no surface can be lent to mpv: it draws each picture in memory
// for a panel that paints it.
void TSSWindow::prepareVideo() {
  if (std::exchange(videoPrepared_, true)) return;  // once, even when it failed
  QtFramePanel* framePanel = ShowsOnWayland() ? new QtFramePanel(this) : nullptr;
  try {
    MPlay = framePanel ? makeFrameVideoPlayer(*framePanel) : makeVideoPlayer();
  } catch (const MediaError&) {
    delete framePanel;
    return;  // video items are skipped
  }
  MediaPanel& panel = framePanel ? *framePanel : mediaPanel();
  parts_.media.addVideo(*MPlay, panel, size(), [this] {
    if (show_) show_->nextItemAtOnce();
  });
}

void TSSWindow::prepareFlash() {
  const auto& items = package_.items;
  const bool anyFlash = std::any_of(items.begin(), items.end(), [](const ItemRecord& item) {
    return itemKindOf(item.Extension) == ItemKind::Flash;
  });
  if (!anyFlash) return;  // the player is never started for a show without Flash movies
  if (ShowsOnWayland()) {
    std::fprintf(stderr, "lumasaver: the Flash player draws only into X11 windows: on Wayland the package's "
                         "Flash movies are skipped\n");
    return;
  }
  MediaPanel& panel = mediaPanel();
  try {
    flashPlayer_ = makeFlashPlayer(panel.windowId());
  } catch (const FlashError& error) {
    std::fprintf(stderr, "lumasaver: %s: the package's Flash movies are skipped\n", error.what());
    return;
  }
  flashItems_ = std::make_unique<FlashItems>(
      *flashPlayer_, panel, flashTimer_, size(), package_.directory.DefaultExitMouseMove,
      [this] {
        if (show_) show_->nextItemAtOnce();
      },
      package_.directory.DefaultSeconds);
  connect(&flashTimer_.timer, &QTimer::timeout, this, [this] { flashItems_->FlashTimerTimer(); });
  parts_.loader.setFlashItems(flashItems_.get());
}

// The password is asked only of a show the host started with /s, and only
// when the user's desktop settings ask for it.
void TSSWindow::preparePasswordCheck() {
  if (options_.request.mode != HostMode::Show || !ScreenSaveUsePassword(store_, std::cerr)) return;
  passwordCheck_ = makePamPasswordCheck();
  show_->verifyPassword = [this] { return verifyPassword(); };
}

bool TSSWindow::verifyPassword() {
  cursor_.SetCursorVisible(true);
  inputGrab_.release();
  const bool passed = AskPassword(this, QString::fromStdString(title_), *passwordCheck_);
  if (!passed) {
    cursor_.SetCursorVisible(false);
    activateWindow();
    inputGrab_.take(true);
  }
  return passed;
}

void TSSWindow::prepareSound() {
  try {
    SndPlay = makeMediaPlayer("music");
    EnterSndPlay = makeMediaPlayer("entry");
  } catch (const MediaError&) {
    return;  // no player: a silent show
  }
  parts_.media.addSound(*SndPlay, *EnterSndPlay, playlist_);
}

// The sound of a show that has begun: the libraries are opened on a thread
// of their own (the window serves its events meanwhile, a SIGTERM among
// them), then the players are made and the music starts.
void TSSWindow::startSound() {
  if (std::exchange(soundStarted_, true) || !show_ || show_->stopped()) return;
  mediaOpener_ = std::thread([this] {
    openMediaLibraries();
    QMetaObject::invokeMethod(this, [this] { startPlayers(); }, Qt::QueuedConnection);
  });
}

void TSSWindow::startPlayers() {
  if (!show_ || show_->stopped()) return;
  if (kind_ != RunKind::Hack || hackSound_) prepareSound();
  parts_.media.startMusic();
}

void TSSWindow::stopMedia() {
  parts_.media.stop();
  if (flashItems_) flashItems_->CloseAndStopFlash();
}

void TSSWindow::startShow() {
  parts_.loader.ShowNextAtOnce = true;
  show_ = std::make_unique<ShowController>(*this, package_, state_, parts_.loader, cursor_,
                                           kind_ == RunKind::Presentation, [this] { close(); });
  show_->stopMedia = [this] { stopMedia(); };
  show_->restartMedia = [this] {
    parts_.media.resumeMusic();
  };
  preparePasswordCheck();
  if (kind_ == RunKind::Hack) show_->leaveEndToHost();
  // Neither XWayland nor a Wayland window knows where the pointer is before
  // it first moves over the window.
  if (showsThroughXWayland() || ShowsOnWayland()) show_->pointerPlaceFromFirstMotion();
  services_.onTransitionEnd = [this] {
    if (show_) show_->transitionEnded();
  };
  show_->start();
  // Sound follows the first picture to the screen, or a second at the latest.
  image32_->afterFirstPaint = [this] { startSound(); };
  QTimer::singleShot(1000, this, [this] { startSound(); });
}

void TSSWindow::openSecondMonitor() {
  const auto screens = QGuiApplication::screens();
  bool dualMonitor = screens.size() > 1 && !package_.directory.DefaultDisableTwoMonitors;
  parts_.loader.DualMonitor = dualMonitor;
  if (!dualMonitor) return;
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
  // A Wayland compositor puts XWayland's managed windows where it likes, all
  // on one output; one it does not manage goes where the window says.
  if (showsThroughXWayland()) flags |= Qt::BypassWindowManagerHint;
  secondWindow_ = std::make_unique<QWidget>(nullptr, flags);
  secondWindow_->setWindowTitle(QString::fromStdString(title_));
  QPalette palette = secondWindow_->palette();
  palette.setColor(QPalette::Window, windowColor_);
  secondWindow_->setPalette(palette);
  secondWindow_->setAutoFillBackground(true);
  secondWindow_->setGeometry(screens[1]->geometry());
  if (ShowsOnWayland()) {
    secondWindow_->winId();  // the window exists, so that its output can be said before it shows
    secondWindow_->windowHandle()->setScreen(screens[1]);
  }
  secondImage_ = new ShowImage(secondWindow_.get());
  secondImage_->setGeometry(QRect(QPoint(0, 0), screens[1]->geometry().size()));
  parts_.loader.setSecondSurface(secondImage_);
  secondScreen_ = screens[1];
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
    if (gone == secondScreen_) leaveSecondMonitor();
  });
}

// Its monitor was unplugged: the window goes, the show goes on on the first.
// The window is only hidden, as a transition or an animation under way may
// still draw into it until its end.
void TSSWindow::leaveSecondMonitor() {
  secondScreen_ = nullptr;
  parts_.loader.DualMonitor = false;
  parts_.loader.setSecondSurface(nullptr);
  secondWindow_->hide();
}

void TSSWindow::buildConfigurationDialog() {
  cfgBox_ = new CfgBox({panel_, package_, store_, std::move(bannerImage_), settingsDamage_}, this);
  cfgBox_->onClose = [this] { close(); };
  cfgBox_->onPreview = [this] { previewFromPanel(); };
  setFixedSize(cfgBox_->size());
}

// The show with the panel's settings: they are stored first, as Close
// stores them; the panel waits until the show has ended.
void TSSWindow::previewFromPanel() {
  if (panelShow_.running()) return;
  if (packageRead_ && !settingsDamage_) {
    try {
      writeSettings(store_, title_, panel_);
    } catch (const std::exception& error) {
      showErrorMessage(title_, error.what());
      return;
    }
  }
  panelShow_.onEnded = [this] {
    cfgBox_->setEnabled(true);
    activateWindow();
  };
  if (!panelShow_.start(QCoreApplication::applicationFilePath())) {
    showErrorMessage(title_, "The show could not be started.");
    return;
  }
  cfgBox_->setEnabled(false);
}

void TSSWindow::requestTerminate(int code) {
  terminate_ = true;
  exitCode_ = code;
}

// --- Running ------------------------------------------------------------------

void TSSWindow::start() {
  if (kind_ == RunKind::Configuration) {
    show();
    move(screen()->availableGeometry().center() - rect().center());
    return;
  }
  if (embedded(kind_)) {
    show();
    return;
  }
  QScreen* primary = QGuiApplication::primaryScreen();
  setGeometry(primary->geometry());  // without a window manager full screen alone keeps the old size
  if (ShowsOnWayland()) {
    showOnWayland(primary);
  } else {
    showFullScreen();
    if (secondWindow_) secondWindow_->show();
  }
  activateWindow();
  // With a password, what is typed must not reach another program unseen.
  if (passwordCheck_) {
    inputGrab_.onKeyboardHeldElsewhere = [] {
      std::fputs("lumasaver: another program holds the keyboard: what is typed may reach it while the show runs "
                 "(the keyboard is asked for until it is free)\n", stderr);
    };
  }
  // The presentation panel takes clicks of its own; the show takes them all.
  inputGrab_.take(kind_ != RunKind::Presentation);
}

// A Wayland client cannot place its windows: each asks the compositor for
// full screen on its output. While they show, the compositor's idle actions
// wait.
void TSSWindow::showOnWayland(QScreen* primary) {
  winId();
  windowHandle()->setScreen(primary);
  showFullScreen();
  idleHeld_.push_back(std::make_unique<IdleInhibition>(*windowHandle()));
  if (!secondWindow_) return;
  secondWindow_->showFullScreen();
  idleHeld_.push_back(std::make_unique<IdleInhibition>(*secondWindow_->windowHandle()));
}

void TSSWindow::closeBySignal() {
  closedBySignal_ = true;
  exitBanner_.close();  // a host that stops us does not wait on the banner
  if (kind_ == RunKind::Configuration) {
    QCoreApplication::exit(0);  // the user did not close the panel: nothing is stored
    return;
  }
  close();
}

void TSSWindow::showEvent(QShowEvent*) {
  // FormShow
  if (show_) show_->windowShown();
}

void TSSWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), windowColor_);
  if (kind_ == RunKind::Preview && !previewImage_.isNull()) painter.drawImage(rect(), previewImage_);
}

void TSSWindow::keyPressEvent(QKeyEvent* event) {
  // In configuration mode the Close button is the default and the cancel
  // button. The show's keys go to its exit test.
  if (kind_ == RunKind::Configuration &&
      (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    close();
  }
}

void TSSWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {  // the close handling runs once
    event->accept();
    return;
  }
  closing_ = true;
  try {
    FormClose();
  } catch (const std::exception& error) {
    // Nothing may leave an event handler; the program ends all the same.
    std::fprintf(stderr, "lumasaver: while closing: %s\n", error.what());
  }
  event->accept();
  // exit() rather than quit(): quit() first asks every window to close, and a
  // foreign host window may refuse.
  QCoreApplication::exit(0);
}

void TSSWindow::waitForTransitionToStop() {
  if (!TransitionRunning()) return;
  // Closed from outside while a transition runs: it stops at its next frame
  // without its last picture before the window goes. A worker that does not
  // stop in time is left behind: the close goes on.
  TransNoRepaint = true;
  QElapsedTimer waited;
  waited.start();
  while (TransitionRunning() && waited.elapsed() < kTransitionStopMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

void TSSWindow::FormClose() {
  TransAbort = true;
  if (cfgBox_) cfgBox_->stopPreview();
  if (show_) show_->stop();
  services_.onTransitionEnd = nullptr;
  waitForTransitionToStop();
  hide();
  if (secondWindow_) secondWindow_->close();
  if (ownsTheScreen(kind_)) cursor_.SetCursorVisible(true);
  if (!MadeTempFolder().empty()) std::remove((MadeTempFolder() + "SSDATA.DAT").c_str());
  if (parts_.media.music() && kind_ != RunKind::Preview) parts_.media.music()->deleteCurrentMelodyFile();
  if (parts_.media.videoItems()) parts_.media.videoItems()->stop();
  if (flashItems_) flashItems_->CloseAndStopFlash();
  // The host gives back what it took.
  otherSaversHeld_.reset();
  idleHeld_.clear();
  if (ownsTheScreen(kind_) && !hostFreed_) {
    hostFreed_ = true;
    inputGrab_.release();
    cursorDisplay_.showRequest();
  }
  if (kind_ != RunKind::Preview) {
    if (ownsTheScreen(kind_) && show_ && !closedBySignal_ && !show_->exitLink().empty()) {
      OpenLink(show_->exitLink());
    }
    // A settings file that could not be read is never written over.
    if (kind_ == RunKind::Configuration && packageRead_ && !settingsDamage_) {
      try {
        writeSettings(store_, title_, panel_);
      } catch (const std::exception& error) {
        showErrorMessage(title_, error.what());
      }
    }
  }
  // After a show or the configuration panel; inside XScreenSaver's window it
  // decides what follows the show: no banner.
  if ((ownsTheScreen(kind_) || kind_ == RunKind::Configuration) && !closedBySignal_ && !TransitionRunning()) {
    DisplayExitBanner();
  }
}

void TSSWindow::DisplayExitBanner() { exitBanner_.DisplayExitBanner(options_.packageFile, package_); }

}  // namespace lumagrove
