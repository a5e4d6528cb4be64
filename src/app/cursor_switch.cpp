// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cursor_switch.h"

namespace lumagrove {

// Compares with the remembered state first, so repeating a call sends the display nothing.
void CursorSwitch::SetCursorVisible(bool visible) {
  if (visible == visible_) return;
  visible ? display_.showRequest() : display_.hideRequest();
  visible_ = visible;
}

}  // namespace lumagrove
