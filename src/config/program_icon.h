// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icon: the windows show it, and the About window.
#pragma once

#include <QIcon>

namespace lumagrove {

QIcon ProgramIcon();

}  // namespace lumagrove
