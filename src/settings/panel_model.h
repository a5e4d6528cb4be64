// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the configuration panel's controls, and the rules of their
// click handlers, without any window: the panel binds its widgets to this.
#pragma once

#include <array>
#include <string>

#include "package/effect_codes.h"

namespace lumagrove {

using EffectChecks = std::array<bool, kEffectCount>;

// The selection string from the checked rows, in row order: one character
// per checked row i, its code i + 1.
std::string EffectsToString(const EffectChecks& rows);
// Unchecks every row, then checks row code - 1 for each character. Codes
// outside 1..120 name no row and are passed over.
void StringToEffects(const std::string& selection, EffectChecks& rows);

enum class SizeRadio { Resize, ResizeBig, Stretch, None };  // rbSizeResize, rbSizeResizeBig, rbSizeStretch, rbSizeNone
enum class PositionRadio { Center, Random };                // rbPosCenter, rbPosRandom
enum class OrderRadio { Unchecked, Sequential, Random, Mixed };  // rbSequential, rbRandom, rbMixed

enum class Tab { General, Position, Effects, Sound, Behavior };
enum class ExitBox { MouseMove, MouseButton, Keyboard, Escape };
inline constexpr int kTabCount = 5;

// The playlist group of the Sound tab as the package shapes it. The check
// boxes under the radios keep their distance from the group's bottom edge.
struct PlaylistGroup {
  int height = 159;  // gbPlaylist, in the panel's design pixels
  bool choiceVisible = true;         // rbPlayBuiltIn, rbPlayMyOwn, btnPlaylistEditor
  bool rbPlayBuiltInEnabled = true;
  bool orderBoxesVisible = true;     // cbShuffle, cbPlayOneRandom
};

struct PanelModel {
  // General
  int edSeconds = 5;  // 1..60
  OrderRadio order = OrderRadio::Unchecked;
  int orderTag = 0;
  bool cbDesktop = false;
  // Position
  SizeRadio size = SizeRadio::Resize;
  int sizeTag = 0;
  PositionRadio position = PositionRadio::Center;
  int positionTag = 0;
  bool gbPositionEnabled = false;
  // Effects: row i is effect i + 1
  EffectChecks lbEffects{};
  int tbEffectSpeed = 4;  // 1..10
  // Sound
  bool cbMute = false;
  bool rbPlayMyOwn = false;  // against rbPlayBuiltIn
  bool cbLoop = true;
  bool cbShuffle = false;
  bool cbPlayOneRandom = false;
  PlaylistGroup playlistGroup;
  // Behavior
  bool cbExitMouseMove = true;
  bool cbExitMouseButton = true;
  bool cbExitKeyboard = true;
  bool cbExitEscape = false;
  bool cbDisableDualMonitor = false;
  bool gbDualMonitorVisible = false;
  // The window
  std::string caption = "Screen Saver";
  bool btnWebsiteVisible = false;
  std::array<bool, kTabCount> tabVisible{true, true, true, true, true};

  bool rbPlayBuiltIn() const { return !rbPlayMyOwn; }

  // A click on a radio button selects it; the handler runs when the
  // selection changes, as for the user's click.
  void selectSize(SizeRadio radio);
  void selectPosition(PositionRadio radio);
  void selectOrder(OrderRadio radio);

  // The handlers themselves (rbSizeResizeClick, rbPosCenterClick,
  // rbSequentialClick): tags and the position group's enabled state follow
  // the selected radios.
  void sizeClick();
  void positionClick();
  void orderClick();

  // A click on one of the four exit check boxes toggles it; when none is
  // selected afterwards, the clicked one is selected again.
  void exitCheckBoxClick(ExitBox box);

  // The playlist group when the panel is set up: without custom playlists
  // the choice goes; without melodies the user's own playlist is chosen and
  // the built-in one cannot be; with one melody and no custom playlists only
  // "Repeat playlist" stays.
  void applyPlaylistRules(bool allowCustomPlaylist, int melodyCount);

  // The size tag, plus the position tag when the size tag is 2 or 4.
  int stretchValue() const;

  void checkEffects(const std::string& selection) { StringToEffects(selection, lbEffects); }
  std::string effectSelection() const { return EffectsToString(lbEffects); }
};

}  // namespace lumagrove
