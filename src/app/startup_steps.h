// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up does while the package is read: settings over the
// defaults, the panel's controls, the background colours, the presentation
// exit rules and the cursor on failure.
#pragma once

#include <QColor>
#include <functional>
#include <optional>
#include <string>

#include "app/cursor_switch.h"
#include "app/read_data.h"
#include "settings/panel_model.h"
#include "settings/registry_store.h"
#include "slideshow/show_state.h"
#include "sound/playlist.h"

namespace lumagrove {

class StartupSteps final : public ReadDataSteps {
 public:
  using Hook = std::function<void(const Package&)>;
  // The background's colours are chosen into `background`;
  // `paintBackground` runs after the item, mask and entry-sound records.
  StartupSteps(RegistryStore& store, PanelModel& panel, CursorSwitch& cursor, int monitorCount, bool presentation,
               BackgroundColors& background, Hook paintBackground = {})
      : store_(store),
        panel_(panel),
        cursor_(cursor),
        monitorCount_(monitorCount),
        presentation_(presentation),
        background_(background),
        paintBackground_(std::move(paintBackground)) {}

  // Configuration mode: LoadBannerImage, when set.
  Hook loadBanner;
  void loadBannerImage(const Package& package) override {
    if (loadBanner) loadBanner(package);
  }

  void applySettings(Package& package) override;
  void chooseBackground(const Package& package) override;
  void paintBackgroundAndLogo(const Package& package) override {
    if (paintBackground_) paintBackground_(package);
  }
  void preparePlaylist(const Package& package) override;
  void applyPresentationExitRules(Package& package) override;
  void showCursor() override { cursor_.SetCursorVisible(true); }

  // The title, as the application and the main window show it.
  const std::string& title() const { return title_; }
  // The main window's colour: the background's first colour as chosen.
  QColor windowColor() const { return windowColor_; }
  // Why the settings file could not be read, when it could not.
  const std::optional<std::string>& settingsDamage() const { return settingsDamage_; }
  // The playlist the show's music plays.
  const Playlist& playlist() const { return playlist_; }

 private:
  RegistryStore& store_;
  PanelModel& panel_;
  CursorSwitch& cursor_;
  int monitorCount_;
  bool presentation_;
  BackgroundColors& background_;
  Hook paintBackground_;
  std::string title_ = kDefaultApplicationTitle;
  QColor windowColor_ = Qt::black;
  std::optional<std::string> settingsDamage_;
  Playlist playlist_;
};

}  // namespace lumagrove
