// SPDX-License-Identifier: GPL-3.0-or-later
// CfgBox, the configuration panel: a banner strip over a tab control with the
// General, Position, Effects, Sound and Behavior tabs, and the About...,
// Website... and Close buttons. Its controls show the panel model and every
// change goes back into it, by the model's own rules.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/design_layout.h"
#include "package/package.h"
#include "settings/panel_model.h"
#include "settings/registry_store.h"

namespace lumagrove {

// What the panel says when the settings file cannot be read.
std::string damagedSettingsNotice(const std::string& damage);

class EffectPreview;
class MediaPlayer;
class TAboutWindow;
class TPlaylistWindow;

class CfgBox final : public QWidget {
 public:
  struct Context {
    PanelModel& panel;    // the settings as read; the controls edit it
    const Package& package;
    RegistryStore& store;  // the user's own playlist
    QImage banner;        // LoadBannerImage's picture; null: an empty banner area
    std::optional<std::string> settingsDamage;  // why the settings file cannot be read
  };

  CfgBox(Context context, QWidget* parent);
  ~CfgBox() override;

  // Pressed by Close (Enter and Esc too, through the window).
  std::function<void()> onClose;
  // Pressed by Preview: the show, full screen, with the settings as they are.
  std::function<void()> onPreview;

  // The handlers, also for tests.
  void btnAboutClick();
  void btnWebsiteClick();
  void imgBannerClick();
  void btnPlaylistEditorClick();
  void btnSelectAllClick();
  void btnSelectNoneClick();

  // The preview's timer stops: the window closes.
  void stopPreview();

  template <class T>
  T* control(std::string_view name) const {
    return layout_.get<T>(name);
  }
  const DesignLayout& layout() const { return layout_; }
  EffectPreview& preview() const { return *preview_; }
  // The companion windows, made when first opened.
  TAboutWindow* aboutWindow() const { return about_.get(); }
  TPlaylistWindow* playlistWindow() const { return playlist_.get(); }

 private:
  void RenameFormControls();
  void fillEffectList();
  void bindControls();
  void bindEffects();
  void showModel();
  void showEffects();
  void arrangeBanner();
  void arrangePlaylistGroup();
  void removeHiddenTabs();
  void addDamageNotice();
  void click(std::string_view button, void (CfgBox::*handler)());

  PanelModel& panel_;
  const Package& package_;
  RegistryStore& store_;
  QImage banner_;
  std::optional<std::string> settingsDamage_;
  DesignLayout layout_;
  std::unique_ptr<EffectPreview> preview_;
  std::unique_ptr<TAboutWindow> about_;
  std::unique_ptr<MediaPlayer> previewPlayer_;
  std::unique_ptr<TPlaylistWindow> playlist_;
};

}  // namespace lumagrove
