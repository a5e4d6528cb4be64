// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include <algorithm>

#include "package/stretch_mode.h"
#include "package/windows1252.h"

namespace lumagrove {
namespace {

// Moves the settings between the registry store, the package's directory and strings, and the
// panel, driven by one table. On reading, stored values overwrite the package's defaults and
// showSettingsInPanel then fills the controls from the package; on writing, the values come from
// the panel alone. A setting's kind decides which of its table columns are used and how its value
// is converted. "UseCustomPlaylist" has no field in the package, so it is read straight into the
// panel.
enum class Kind { Number, Boolean, EffectString };

// One row per stored value, in the order of reading and of writing.
struct Setting {
  std::string_view name;
  Kind kind;
  // Set in each Number row; readOne follows it without a null check.
  int32_t PackageDirectory::*packageNumber = nullptr;
  bool PackageDirectory::*packageFlag = nullptr;  // null: the value lives only in the panel
  // A function rather than a member pointer, because "Stretch" is not a plain field:
  // stretchValue() works it out.
  int (*panelNumber)(const PanelModel&) = nullptr;
  // Set in each Boolean row, including those with a package flag, because writeOne takes the value
  // from here.
  bool PanelModel::*panelFlag = nullptr;
};

using D = PackageDirectory;
using P = PanelModel;
// A new row needs the columns of its kind: a Number row packageNumber and panelNumber, a Boolean
// row panelFlag and, when the package has a default for it, packageFlag. The Effect row needs
// none, as its kind is handled by name in readOne and writeOne.
const Setting kSettings[] = {
    {"Seconds", Kind::Number, &D::DefaultSeconds, nullptr, [](const P& p) { return p.edSeconds; }},
    {"Stretch", Kind::Number, &D::DefaultStretch, nullptr, [](const P& p) { return p.stretchValue(); }},
    {"DisplayOrder", Kind::Number, &D::DefaultDisplayOrder, nullptr, [](const P& p) { return p.orderTag; }},
    {"DesktopStart", Kind::Boolean, nullptr, &D::DefaultDesktopStart, nullptr, &P::cbDesktop},
    {"Loop", Kind::Boolean, nullptr, &D::DefaultLoop, nullptr, &P::cbLoop},
    {"Mute", Kind::Boolean, nullptr, &D::DefaultMute, nullptr, &P::cbMute},
    {"ShuffleMelody", Kind::Boolean, nullptr, &D::DefaultShuffleMelody, nullptr, &P::cbShuffle},
    {"Effect", Kind::EffectString},
    {"EffectSpeed", Kind::Number, &D::DefaultEffectSpeed, nullptr, [](const P& p) { return p.tbEffectSpeed; }},
    {"PlayOneRandom", Kind::Boolean, nullptr, &D::DefaultPlayOneRandom, nullptr, &P::cbPlayOneRandom},
    {"ExitMouseMove", Kind::Boolean, nullptr, &D::DefaultExitMouseMove, nullptr, &P::cbExitMouseMove},
    {"ExitMouseButton", Kind::Boolean, nullptr, &D::DefaultExitMouseButton, nullptr, &P::cbExitMouseButton},
    {"ExitKeyboard", Kind::Boolean, nullptr, &D::DefaultExitKeyboard, nullptr, &P::cbExitKeyboard},
    {"ExitESC", Kind::Boolean, nullptr, &D::DefaultExitESC, nullptr, &P::cbExitEscape},
    {"UseCustomPlaylist", Kind::Boolean, nullptr, nullptr, nullptr, &P::rbPlayMyOwn},
    {"DisableTwoMonitors", Kind::Boolean, nullptr, &D::DefaultDisableTwoMonitors, nullptr, &P::cbDisableDualMonitor},
};

// The effect selection is a byte string; the store holds text. Each byte is
// one Windows-1252 character, so every code 1..255 comes back as it went.
std::string effectsFromStore(const std::string& text) {
  auto bytes = utf8ToWindows1252(text);
  // A plain RegistryError, not a damaged store, so readSettings does not catch it and it reaches
  // the caller.
  if (!bytes) throw RegistryError("\"Effect\" holds characters that are no effect numbers");
  return *bytes;
}

void readOne(const RegistryKey& key, const Setting& setting, Package& package, PanelModel& panel) {
  std::string name(setting.name);
  switch (setting.kind) {
    // Stored without a range check; showSettingsInPanel limits what the panel shows. A stored
    // "Seconds" of 90 stays 90 in the directory but appears as 60, and 60 is what a later
    // writeSettings stores if the panel is left alone.
    case Kind::Number: package.directory.*setting.packageNumber = key.readNumber(name); break;
    case Kind::Boolean: {
      // Any number other than 0 counts as true, while writeOne stores just 1 or 0.
      bool value = key.readNumber(name) != 0;
      if (setting.packageFlag) package.directory.*setting.packageFlag = value;
      else panel.*setting.panelFlag = value;
      break;
    }
    case Kind::EffectString: package.strings[kDefaultEffects].bytes() = effectsFromStore(key.readString(name)); break;
  }
}

void writeOne(RegistryKey& key, const Setting& setting, const PanelModel& panel) {
  std::string name(setting.name);
  switch (setting.kind) {
    case Kind::Number: key.writeNumber(name, setting.panelNumber(panel)); break;
    case Kind::Boolean: key.writeNumber(name, panel.*setting.panelFlag ? 1 : 0); break;
    case Kind::EffectString: key.writeString(name, windows1252ToUtf8(panel.effectSelection())); break;
  }
}

// The panel's two halves of a stretch mode: its size and, where the mode
// has one, its place.
struct StretchRadios {
  SizeRadio size;
  std::optional<PositionRadio> position;
};

StretchRadios radiosFor(StretchMode stretch) {
  switch (stretch) {
    case StretchMode::Fit: return {SizeRadio::Resize, std::nullopt};
    case StretchMode::Stretch: return {SizeRadio::Stretch, std::nullopt};
    case StretchMode::CentredUnchanged: return {SizeRadio::None, PositionRadio::Center};
    case StretchMode::RandomUnchanged: return {SizeRadio::None, PositionRadio::Random};
    case StretchMode::FitIfLargerCentred: return {SizeRadio::ResizeBig, PositionRadio::Center};
    case StretchMode::FitIfLargerRandom: return {SizeRadio::ResizeBig, PositionRadio::Random};
  }
  // Reached only for a value that is none of the enumerators; the choice is then the same as for
  // Fit.
  return {SizeRadio::Resize, std::nullopt};
}

SizeRadio sizeRadioFor(int stretch, SizeRadio otherwise) {
  const std::optional<StretchMode> mode = StretchModeOf(stretch);
  // A number that is no stretch mode leaves the panel's present choice, passed as `otherwise`.
  return mode ? radiosFor(*mode).size : otherwise;
}

PositionRadio positionRadioFor(int stretch, PositionRadio otherwise) {
  const std::optional<StretchMode> mode = StretchModeOf(stretch);
  // The present place is kept in two cases: the number is no stretch mode, or the mode has no
  // place of its own, as with Fit and Stretch.
  return mode ? radiosFor(*mode).position.value_or(otherwise) : otherwise;
}

OrderRadio orderRadioFor(int displayOrder) {
  // Numbers other than 1 and 2, out-of-range ones included, mean Sequential.
  return displayOrder == 1 ? OrderRadio::Random : displayOrder == 2 ? OrderRadio::Mixed : OrderRadio::Sequential;
}

}  // namespace

std::string settingsKeyPath(const std::string& title) { return "Software\\Lumagrove\\" + title; }

std::optional<std::string> readSettings(RegistryStore& store, Package& package, PanelModel& panel,
                                        int monitorCount) {
  std::unique_ptr<RegistryKey> key;
  std::optional<std::string> damage;
  // The try covers just the opening of the key. An error from a single value further down leaves
  // this function, with the values before it already in the package and the panel not yet brought
  // up to date.
  try {
    key = store.openKey(settingsKeyPath(package.string(kTitle).text()), false);
  } catch (const RegistryDamagedError& error) {
    damage = error.what();
  }
  if (key) {
    for (const auto& setting : kSettings) {
      // The check comes first because reading a missing value throws; a value that is not stored
      // leaves its default alone.
      if (key->valueExists(std::string(setting.name))) readOne(*key, setting, package, panel);
    }
  }
  // Runs whether the key was read, does not exist or could not be opened, so the panel shows at
  // least the package's defaults.
  showSettingsInPanel(package, panel, monitorCount);
  return damage;
}

void showSettingsInPanel(const Package& package, PanelModel& panel, int monitorCount) {
  const auto& d = package.directory;
  // The limits apply to the panel only; `package` is const here and keeps its number.
  panel.edSeconds = std::clamp(d.DefaultSeconds, 1, 60);
  panel.selectOrder(orderRadioFor(d.DefaultDisplayOrder));
  panel.cbDesktop = d.DefaultDesktopStart;
  // The panel's own size and place go in as fallbacks, which keeps its design state when the
  // stretch number names none. Both are selected before the two click handlers run, so that
  // neither handler works with a half-updated pair.
  panel.selectSize(sizeRadioFor(d.DefaultStretch, panel.size));
  panel.selectPosition(positionRadioFor(d.DefaultStretch, panel.position));
  panel.sizeClick();
  panel.positionClick();
  panel.tbEffectSpeed = std::clamp(d.DefaultEffectSpeed, 1, 10);
  panel.checkEffects(package.string(kDefaultEffects).bytes());
  panel.cbLoop = d.DefaultLoop;
  panel.cbShuffle = d.DefaultShuffleMelody;
  panel.cbMute = d.DefaultMute;
  panel.cbPlayOneRandom = d.DefaultPlayOneRandom;
  panel.cbExitMouseMove = d.DefaultExitMouseMove;
  panel.cbExitMouseButton = d.DefaultExitMouseButton;
  panel.cbExitKeyboard = d.DefaultExitKeyboard;
  panel.cbExitEscape = d.DefaultExitESC;
  panel.cbDisableDualMonitor = d.DefaultDisableTwoMonitors;
  // The group for two monitors is shown from a count of 2 up.
  panel.gbDualMonitorVisible = monitorCount > 1;
  panel.caption = package.string(kTitle).text();
  panel.btnWebsiteVisible = !package.string(kWebsite).empty();
  // The directory says which tabs to hide and the panel which to show, so each flag is inverted.
  // The order here is the order of the tabs in tabVisible.
  panel.tabVisible = {!d.HideGeneralTab, !d.HidePositionTab, !d.HideEffectsTab, !d.HideSoundTab, !d.HideBehaviorTab};
}

void applyPresentationExitRules(PackageDirectory& directory) {
  // Has to come after readSettings, which would otherwise put the stored exit settings back over
  // these four fields. Only the directory changes; the panel takes the values over if
  // showSettingsInPanel runs afterwards.
  directory.DefaultExitMouseMove = false;
  directory.DefaultExitMouseButton = false;
  directory.DefaultExitKeyboard = false;
  directory.DefaultExitESC = true;
}

void writeSettings(RegistryStore& store, const std::string& title, const PanelModel& panel) {
  // Asks for the key to be created, so a first save works without one. The title must be the
  // package's own title for readSettings to find the values again, as it builds its path from
  // that.
  auto key = store.openKey(settingsKeyPath(title), true);
  for (const auto& setting : kSettings) writeOne(*key, setting, panel);
}

}  // namespace lumagrove
