// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/panel_model.h"

namespace lumagrove {

// Keeps the panel's tags, enabled flags and check boxes in step with the user's choices. A select
// method stores the new radio and runs its handler, which derives the integer tags that
// stretchValue later combines; selecting the current radio again does nothing. Code that sets a
// radio field directly has to call the handler itself, or the tag keeps its old value.
void PanelModel::selectSize(SizeRadio radio) {
  if (size == radio) return;
  size = radio;
  sizeClick();
}

void PanelModel::selectPosition(PositionRadio radio) {
  if (position == radio) return;
  position = radio;
  positionClick();
}

void PanelModel::selectOrder(OrderRadio radio) {
  if (order == radio) return;
  order = radio;
  orderClick();
}

void PanelModel::sizeClick() {
  gbPositionEnabled = size == SizeRadio::None || size == SizeRadio::ResizeBig;
  switch (size) {
    case SizeRadio::Resize: sizeTag = 0; break;
    case SizeRadio::Stretch: sizeTag = 1; break;
    case SizeRadio::None: sizeTag = 2; break;
    // Tag 3 is left out because None with a random position already gives 2 + 1 = 3 in
    // stretchValue; ResizeBig gives 4 or 5.
    case SizeRadio::ResizeBig: sizeTag = 4; break;
  }
}

void PanelModel::positionClick() { positionTag = position == PositionRadio::Random ? 1 : 0; }

void PanelModel::orderClick() {
  switch (order) {
    case OrderRadio::Sequential: orderTag = 0; break;
    case OrderRadio::Random: orderTag = 1; break;
    case OrderRadio::Mixed: orderTag = 2; break;
    // With no radio selected, the tag keeps its previous value.
    case OrderRadio::Unchecked: break;
  }
}

void PanelModel::exitCheckBoxClick(ExitBox box) {
  // The order has to match ExitBox, whose value is the index.
  bool* boxes[] = {&cbExitMouseMove, &cbExitMouseButton, &cbExitKeyboard, &cbExitEscape};
  bool& clicked = *boxes[static_cast<int>(box)];
  clicked = !clicked;
  if (!cbExitMouseMove && !cbExitMouseButton && !cbExitKeyboard && !cbExitEscape) clicked = true;
}

void PanelModel::applyPlaylistRules(bool allowCustomPlaylist, int melodyCount) {
  if (!allowCustomPlaylist) {
    playlistGroup.height = 95;
    playlistGroup.choiceVisible = false;
  }
  if (melodyCount == 0) {
    rbPlayMyOwn = true;
    playlistGroup.rbPlayBuiltInEnabled = false;
  }
  // Has to follow the first rule, whose height of 95 it replaces with 111.
  if (melodyCount == 1 && !allowCustomPlaylist) {
    playlistGroup.orderBoxesVisible = false;
    playlistGroup.height = 111;
  }
}

int PanelModel::stretchValue() const {
  return sizeTag == 2 || sizeTag == 4 ? sizeTag + positionTag : sizeTag;
}

void StringToEffects(const std::string& selection, EffectChecks& rows) {
  rows.fill(false);
  for (unsigned char code : selection) {
    if (code >= 1 && code <= kEffectCount) rows[code - 1] = true;
  }
}

// Codes come out ascending and once each, so a selection of 3, 1, 3 read by StringToEffects
// returns as 1, 3.
std::string EffectsToString(const EffectChecks& rows) {
  std::string selection;
  for (int row = 0; row < kEffectCount; ++row) {
    if (rows[row]) selection += static_cast<char>(row + 1);
  }
  return selection;
}

}  // namespace lumagrove
