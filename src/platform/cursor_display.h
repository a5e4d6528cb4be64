// SPDX-License-Identifier: GPL-3.0-or-later
// The system's mouse-cursor display counter: each hide request counts down,
// each show request up; the cursor shows while the count is 0 or more.
#pragma once

namespace lumagrove {

class CursorDisplay {
 public:
  virtual ~CursorDisplay() = default;
  virtual void showRequest() = 0;
  virtual void hideRequest() = 0;
};

// The counter over Qt's override cursor: a blank cursor on every window of
// the program while the count is below 0.
CursorDisplay& qtCursorDisplay();

}  // namespace lumagrove
