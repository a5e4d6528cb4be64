// SPDX-License-Identifier: GPL-3.0-or-later
// SetCursorVisible: one show or hide request per change of the wanted state,
// so that the requests stay balanced with the host's own hide and show.
#pragma once

#include "platform/cursor_display.h"

namespace lumagrove {

class CursorSwitch {
 public:
  explicit CursorSwitch(CursorDisplay& display) : display_(display) {}

  // The remembered state starts as hidden: hiding right after start does nothing.
  void SetCursorVisible(bool visible);
  bool visible() const { return visible_; }

 private:
  CursorDisplay& display_;
  bool visible_ = false;
};

}  // namespace lumagrove
