// SPDX-License-Identifier: GPL-3.0-or-later
// TSSWindow: the main window that carries a whole run, in whichever mode the
// host asked for.
#pragma once

#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/cursor_switch.h"
#include "show/engine_services.h"
#include "app/host_mode.h"
#include "app/input_grab.h"
#include "app/panel_show.h"
#include "app/run_kind.h"
#include "package/package.h"
#include "platform/cursor_display.h"
#include "platform/qt/show_image.h"
#include "app/show_controller.h"
#include "exit/exit_banner.h"
#include "platform/idle_inhibition.h"
#include "platform/saver_hold.h"
#include "settings/panel_model.h"
#include "settings/registry_store.h"
#include "slideshow/gif_animation.h"
#include "slideshow/item_loader.h"
#include "platform/password_check.h"
#include "slideshow/flash_items.h"
#include "slideshow/video_items.h"
#include "show/show_parts.h"

#include <functional>

namespace lumagrove {

inline constexpr QSize kPreviewSize{152, 112};

class CfgBox;

struct StartOptions {
  std::string packageFile;  // the program's own file unless --package named another
  HostRequest request;
  bool presentation = false;  // the program file's name ends in .exe
};

class TSSWindow final : public QWidget {
 public:
  TSSWindow(StartOptions options, RegistryStore& store, CursorDisplay& cursorDisplay);
  ~TSSWindow() override;

  // FormCreate may ask the application to end before its loop runs.
  bool terminateRequested() const { return terminate_; }
  int exitCode() const { return exitCode_; }
  // Shows the window as its mode wants it.
  void start();

  RunKind runKind() const { return kind_; }
  const PanelModel& panel() const { return panel_; }
  const Package& package() const { return package_; }
  QWidget* secondMonitorWindow() const { return secondWindow_.get(); }
  ShowImage* image32() const { return image32_; }
  ItemLoader& loader() { return parts_.loader; }
  ShowController* showController() const { return show_.get(); }

  // SIGTERM, SIGINT, SIGHUP: an orderly close without the exit link and banner;
  // a banner that shows already closes at once.
  void closeBySignal();
  // Configuration mode: the panel.
  CfgBox* cfgBox() const { return cfgBox_; }
  // After a show: the package's exit banner, once per run.
  void DisplayExitBanner();
  const ExitBanner& exitBanner() const { return exitBanner_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  // What the screen-saver host does for each mode, then the mode's event.
  void activateFromCommandLine();
  void showActivation();
  void previewActivation();
  void hackActivation();
  // Lives inside the X window `host` as long as it exists.
  void embedIn(uint32_t host);
  void configActivation();
  void passwordSetting();
  void ScreenSaverMainSaverActive();
  void ScreenSaverPreviewActive();
  void ScreenSaverConfigBoxActive();

  void prepareShow();
  void prepareSound();
  void prepareVideo();
  void startSound();
  void startPlayers();
  void prepareFlash();
  void preparePasswordCheck();
  bool verifyPassword();
  MediaPanel& mediaPanel();
  void stopMedia();
  void openSecondMonitor();
  void showOnWayland(QScreen* primary);
  void leaveSecondMonitor();
  void startShow();
  void buildConfigurationDialog();
  void previewFromPanel();
  void requestTerminate(int code);
  void waitForTransitionToStop();
  bool readPackage(bool configurationMode);

  StartOptions options_;
  RegistryStore& store_;
  CursorDisplay& cursorDisplay_;
  CursorSwitch cursor_;
  InputGrab inputGrab_{*this};
  RunKind kind_ = RunKind::None;
  bool hackSound_ = false;  // XScreenSaver's window is the large one on the primary monitor
  bool terminate_ = false;
  int exitCode_ = 0;
  bool hostFreed_ = false;
  bool closing_ = false;
  bool videoPrepared_ = false;  // the video player was asked for (it may have failed)
  bool soundStarted_ = false;   // the sound was set up, or the show had ended by then
  std::thread mediaOpener_;     // opens the media libraries once the first picture is painted
  bool closedBySignal_ = false;
  Package package_;   // read-only once the settings are applied
  ShowState state_;   // what the run changes
  bool packageRead_ = false;
  PanelModel panel_;
  std::optional<std::string> settingsDamage_;  // the settings file cannot be read: it is never written
  QImage bannerImage_;  // the configuration panel's banner
  CfgBox* cfgBox_ = nullptr;
  PanelShow panelShow_;  // the show the panel's Preview button runs
  ExitBanner exitBanner_;
  std::string title_ = "Screen Saver";
  QColor windowColor_ = Qt::black;
  QImage previewImage_;
  std::unique_ptr<OtherSaversHeldOff> otherSaversHeld_;
  std::vector<std::unique_ptr<IdleInhibition>> idleHeld_;  // on Wayland, one per window of the show
  std::unique_ptr<QWidget> secondWindow_;
  QScreen* secondScreen_ = nullptr;   // the monitor it covers, while plugged in
  ShowImage* image32_ = nullptr;      // the show's drawing surface, filling the window
  ShowImage* secondImage_ = nullptr;  // the same on the second monitor
  QtSlideTimer gifTimer_;  // GifTimer
  EngineServices services_;
  Playlist playlist_;
  std::unique_ptr<MediaPlayer> SndPlay;       // the music
  std::unique_ptr<MediaPlayer> EnterSndPlay;  // the items' entry sounds
  std::unique_ptr<VideoPlayer> MPlay;         // video items
  MediaPanel* PanelDisplay = nullptr;         // a child widget of this window
  ShowParts parts_;                           // after the players: it goes before them
  QTimer hostWatch_;
  std::unique_ptr<ShowController> show_;      // after the parts: it goes before them
  std::unique_ptr<FlashPlayer> flashPlayer_;  // only when the package holds a Flash movie
  QtSlideTimer flashTimer_;                   // FlashTimer
  std::unique_ptr<FlashItems> flashItems_;
  std::unique_ptr<PasswordCheck> passwordCheck_;  // only when the user asked for one
};

}  // namespace lumagrove
