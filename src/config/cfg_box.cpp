// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/cfg_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "config/about_window.h"
#include "config/cfg_box_controls.h"
#include "config/check_list_box.h"
#include "config/effect_preview.h"
#include "exit/links.h"
#include "package/captions.h"
#include "package/windows1252.h"
#include "platform/media_player.h"
#include "platform/qt/click_label.h"
#include "platform/qt/control_captions.h"
#include "platform/qt/show_image.h"
#include "settings/settings.h"
#include "sound/custom_playlist.h"
#include "sound/playlist_window.h"
#include "transitions/catalogue.h"

namespace lumagrove {
namespace {

using P = PanelModel;

// Check boxes that show one setting each.
struct CheckRow {
  const char* name;
  bool P::*value;
};
constexpr CheckRow kChecks[] = {
    {"cbDesktop", &P::cbDesktop}, {"cbMute", &P::cbMute},
    {"cbLoop", &P::cbLoop},       {"cbShuffle", &P::cbShuffle},
    {"cbPlayOneRandom", &P::cbPlayOneRandom}, {"cbDisableDualMonitor", &P::cbDisableDualMonitor},
};

// The exit check boxes, of which one always stays selected.
struct ExitRow {
  const char* name;
  ExitBox box;
  bool P::*value;
};
constexpr ExitRow kExitChecks[] = {
    {"cbExitMouseMove", ExitBox::MouseMove, &P::cbExitMouseMove},
    {"cbExitMouseButton", ExitBox::MouseButton, &P::cbExitMouseButton},
    {"cbExitKeyboard", ExitBox::Keyboard, &P::cbExitKeyboard},
    {"cbExitEscape", ExitBox::Escape, &P::cbExitEscape},
};

template <class Radio>
struct RadioRow {
  const char* name;
  Radio radio;
};
constexpr RadioRow<SizeRadio> kSizeRadios[] = {{"rbSizeResize", SizeRadio::Resize},
                                               {"rbSizeResizeBig", SizeRadio::ResizeBig},
                                               {"rbSizeStretch", SizeRadio::Stretch},
                                               {"rbSizeNone", SizeRadio::None}};
constexpr RadioRow<PositionRadio> kPositionRadios[] = {{"rbPosCenter", PositionRadio::Center},
                                                       {"rbPosRandom", PositionRadio::Random}};
constexpr RadioRow<OrderRadio> kOrderRadios[] = {
    {"rbSequential", OrderRadio::Sequential}, {"rbRandom", OrderRadio::Random}, {"rbMixed", OrderRadio::Mixed}};

// The page of each tab, in the order of the model's tabs.
constexpr const char* kPages[kTabCount] = {"tsGeneral", "tsPosition", "tsEffects", "tsSound", "tsBehavior"};

// The visible part of ConfigControlsPanel: the window cuts off its bottom strip.
constexpr int kControlsHeight = kCfgBoxSize.height() - kBannerStripHeight - kHiddenStripHeight;

// The editor's player when no media player can be made: every preview
// says why.
class NoPlayer final : public MediaPlayer {
 public:
  explicit NoPlayer(std::string why) : why_(std::move(why)) {}
  void open() override { throw MediaError(why_); }
  void play() override {}
  void close() override {}
  void setVolume(int) override {}

 private:
  std::string why_;
};

template <class Radio>
void showRadios(const DesignLayout& layout, std::span<const RadioRow<Radio>> rows, Radio selected) {
  for (const auto& row : rows) {
    auto* radio = layout.get<QRadioButton>(row.name);
    QSignalBlocker blocker(radio);
    radio->setAutoExclusive(false);  // so that none stays checked where the model has none
    radio->setChecked(row.radio == selected);
    radio->setAutoExclusive(true);
  }
}

}  // namespace

std::string damagedSettingsNotice(const std::string& damage) {
  return "The settings file is damaged and cannot be read: " + damage +
         ". The settings shown are the screen saver's own; nothing is stored until the file is repaired or "
         "removed.";
}

CfgBox::CfgBox(Context context, QWidget* parent)
    : QWidget(parent),
      panel_(context.panel),
      package_(context.package),
      store_(context.store),
      banner_(std::move(context.banner)),
      settingsDamage_(std::move(context.settingsDamage)),
      layout_(*this, cfgBoxControls()) {
  setObjectName("CfgBox");
  setAutoFillBackground(true);
  fillEffectList();
  control<QSpinBox>("edSeconds")->setRange(1, 60);
  control<QSlider>("tbEffectSpeed")->setRange(1, 10);
  control<QLabel>("Label12")->setBuddy(control<QSpinBox>("edSeconds"));
  RenameFormControls();
  layout_.fitCaptions();
  layout_.placeAll();
  panel_.applyPlaylistRules(package_.directory.AllowCustomPlaylist, package_.directory.MelodyCount);
  bindControls();
  showModel();
  arrangeBanner();
  removeHiddenTabs();
  arrangePlaylistGroup();
  addDamageNotice();
  preview_ = std::make_unique<EffectPreview>(*control<QListWidget>("lbEffects"), *control<ShowImage>("ImgPreviewTrans"));
  preview_->start();
}

CfgBox::~CfgBox() { stopPreview(); }

void CfgBox::RenameFormControls() { setControlCaptions(*this, captionsOf(kMainForm)); }

void CfgBox::fillEffectList() {
  auto* list = control<QListWidget>("lbEffects");
  list->setUniformItemSizes(true);
  for (const auto& row : Catalogue()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void CfgBox::click(std::string_view button, void (CfgBox::*handler)()) {
  connect(control<QPushButton>(button), &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

void CfgBox::bindControls() {
  for (const auto& row : kChecks) {
    connect(control<QCheckBox>(row.name), &QCheckBox::toggled, this, [this, value = row.value](bool on) { panel_.*value = on; });
  }
  for (const auto& row : kExitChecks) {
    connect(control<QCheckBox>(row.name), &QCheckBox::clicked, this, [this, box = row.box] {
      panel_.exitCheckBoxClick(box);
      showModel();
    });
  }
  auto bindRadios = [this](const auto& rows, auto select) {
    for (const auto& row : rows) {
      connect(control<QRadioButton>(row.name), &QRadioButton::toggled, this, [this, select, radio = row.radio](bool on) {
        if (!on) return;
        (panel_.*select)(radio);
        showModel();
      });
    }
  };
  bindRadios(kSizeRadios, &P::selectSize);
  bindRadios(kPositionRadios, &P::selectPosition);
  bindRadios(kOrderRadios, &P::selectOrder);
  connect(control<QRadioButton>("rbPlayMyOwn"), &QRadioButton::toggled, this, [this](bool on) { panel_.rbPlayMyOwn = on; });
  connect(control<QSpinBox>("edSeconds"), &QSpinBox::valueChanged, this, [this](int seconds) { panel_.edSeconds = seconds; });
  connect(control<QSlider>("tbEffectSpeed"), &QSlider::valueChanged, this, [this](int speed) { panel_.tbEffectSpeed = speed; });
  bindEffects();
  click("btnAbout", &CfgBox::btnAboutClick);
  click("btnWebsite", &CfgBox::btnWebsiteClick);
  click("btnPlaylistEditor", &CfgBox::btnPlaylistEditorClick);
  click("btnSelectAll", &CfgBox::btnSelectAllClick);
  click("btnSelectNone", &CfgBox::btnSelectNoneClick);
  connect(control<QPushButton>("btnClose"), &QPushButton::clicked, this, [this] {
    if (onClose) onClose();
  });
  connect(control<QPushButton>("btnPreview"), &QPushButton::clicked, this, [this] {
    if (onPreview) onPreview();
  });
  control<QPushButton>("btnClose")->setDefault(true);
  control<ClickLabel>("imgBanner")->onClick = [this] { imgBannerClick(); };
}

void CfgBox::bindEffects() {
  auto* list = control<QListWidget>("lbEffects");
  connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) {
    panel_.lbEffects[list->row(item)] = item->checkState() == Qt::Checked;
  });
  // A click on a row or its check box, or a row chosen with the keys.
  static_cast<CheckListBox*>(list)->onClick = [this] { preview_->lbEffectsClick(); };
}

void CfgBox::showModel() {
  {
    auto* seconds = control<QSpinBox>("edSeconds");
    QSignalBlocker blocker(seconds);
    seconds->setValue(panel_.edSeconds);
  }
  showRadios<OrderRadio>(layout_, kOrderRadios, panel_.order);
  showRadios<SizeRadio>(layout_, kSizeRadios, panel_.size);
  showRadios<PositionRadio>(layout_, kPositionRadios, panel_.position);
  for (const char* name : {"gbPosition", "rbPosCenter", "rbPosRandom"}) layout_.widget(name)->setEnabled(panel_.gbPositionEnabled);
  for (const auto& row : kChecks) {
    auto* box = control<QCheckBox>(row.name);
    QSignalBlocker blocker(box);
    box->setChecked(panel_.*row.value);
  }
  for (const auto& row : kExitChecks) control<QCheckBox>(row.name)->setChecked(panel_.*row.value);
  {
    QSignalBlocker own(control<QRadioButton>("rbPlayMyOwn"));
    control<QRadioButton>(panel_.rbPlayMyOwn ? "rbPlayMyOwn" : "rbPlayBuiltIn")->setChecked(true);
  }
  {
    auto* speed = control<QSlider>("tbEffectSpeed");
    QSignalBlocker blocker(speed);
    speed->setValue(panel_.tbEffectSpeed);
  }
  showEffects();
  control<QPushButton>("btnWebsite")->setVisible(panel_.btnWebsiteVisible);
  layout_.widget("gbDualMonitor")->setVisible(panel_.gbDualMonitorVisible);
}

void CfgBox::showEffects() {
  auto* list = control<QListWidget>("lbEffects");
  QSignalBlocker blocker(list);
  for (int row = 0; row < kEffectCount; ++row) {
    list->item(row)->setCheckState(panel_.lbEffects[row] ? Qt::Checked : Qt::Unchecked);
  }
}

void CfgBox::arrangeBanner() {
  const bool banner = package_.directory.BannerImageSize > 0;
  const int top = banner ? kBannerStripHeight : 0;
  layout_.widget("BannerPlaceHolderPanel")->setVisible(banner);
  layout_.place("ConfigControlsPanel", {0, top, kCfgBoxSize.width(), kControlsHeight + kHiddenStripHeight});
  auto* picture = control<ClickLabel>("imgBanner");
  if (!banner_.isNull()) picture->setPixmap(QPixmap::fromImage(banner_));
  if (!package_.string(kBannerLink).empty()) picture->setCursor(Qt::PointingHandCursor);
  resize(layout_.scaled(QSize(kCfgBoxSize.width(), top + kControlsHeight)));
}

void CfgBox::removeHiddenTabs() {
  auto* tabs = control<QTabWidget>("PageControl");
  for (int tab = 0; tab < kTabCount; ++tab) {
    if (!panel_.tabVisible[tab]) tabs->removeTab(tabs->indexOf(layout_.widget(kPages[tab])));
  }
}

void CfgBox::arrangePlaylistGroup() {
  const PlaylistGroup& group = panel_.playlistGroup;
  layout_.place("gbPlaylist", {12, 74, 367, group.height});
  for (const auto& box : playlistAnchoredBoxes()) layout_.place(box.name, {16, group.height - box.fromBottom, 343, 17});
  for (const char* name : {"rbPlayBuiltIn", "rbPlayMyOwn", "btnPlaylistEditor"}) layout_.widget(name)->setVisible(group.choiceVisible);
  for (const char* name : {"cbShuffle", "cbPlayOneRandom"}) layout_.widget(name)->setVisible(group.orderBoxesVisible);
  layout_.widget("rbPlayBuiltIn")->setEnabled(group.rbPlayBuiltInEnabled);
}

void CfgBox::addDamageNotice() {
  if (!settingsDamage_) return;
  // The panel shows the package's defaults; closing it stores nothing.
  auto* notice = new QLabel(QString::fromStdString(damagedSettingsNotice(*settingsDamage_)), this);
  notice->setObjectName("lblSettingsDamaged");
  notice->setWordWrap(true);
  const QRect place = QRect(QPoint(0, 0), layout_.scaled(QSize(kCfgBoxSize.width(), 0)));
  const int margin = layout_.scaled(QSize(10, 0)).width();
  const int width = place.width() - 2 * margin;
  notice->setGeometry(margin, height(), width, notice->heightForWidth(width));
  resize(this->width(), notice->geometry().bottom() + 1 + margin);
}

void CfgBox::stopPreview() {
  if (preview_) preview_->stop();
}

void CfgBox::btnAboutClick() {
  if (!about_) about_ = std::make_unique<TAboutWindow>(package_, window());
  about_->exec();
}

void CfgBox::btnWebsiteClick() {
  OpenLinkNoWait(package_.string(kWebsite).text());
}

void CfgBox::imgBannerClick() {
  OpenLinkNoWait(package_.string(kBannerLink).text());
}

void CfgBox::btnPlaylistEditorClick() {
  const std::string title = package_.string(kTitle).text();
  if (!playlist_) {
    try {
      previewPlayer_ = makeMediaPlayer("preview");
    } catch (const MediaError& error) {
      previewPlayer_ = std::make_unique<NoPlayer>(error.what());
    }
    playlist_ = std::make_unique<TPlaylistWindow>(*previewPlayer_, window());
  }
  playlist_->setRows(LoadCustomPlayList(store_, title));
  playlist_->exec();
  SaveCustomPlayList(store_, title, playlist_->rows());
}

void CfgBox::btnSelectAllClick() {
  panel_.lbEffects.fill(true);
  showEffects();
}

void CfgBox::btnSelectNoneClick() {
  panel_.lbEffects.fill(false);
  showEffects();
}

}  // namespace lumagrove
