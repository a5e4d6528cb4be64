// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/program_icon.h"

namespace lumagrove {

// Registers two embedded images, for 32 and 128 pixels, from which Qt picks by the size asked for.
QIcon ProgramIcon() {
  QIcon icon;
  icon.addFile(":/lumagrove/icons/lumasaver-32.png", QSize(32, 32));
  icon.addFile(":/lumagrove/icons/lumasaver.png", QSize(128, 128));
  return icon;
}

}  // namespace lumagrove
