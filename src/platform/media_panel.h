// SPDX-License-Identifier: GPL-3.0-or-later
// The panel a movie plays in: a native child window of the show's window
// that takes no input, so that the pointer and keys still end the show.
#pragma once

#include <QRect>

namespace lumagrove {

class MediaPanel {
 public:
  virtual ~MediaPanel() = default;
  virtual void place(const QRect& area) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual unsigned long windowId() = 0;
};

}  // namespace lumagrove
