// SPDX-License-Identifier: GPL-3.0-or-later
// Questions about windows of other programs on the X server.
#pragma once

#include <cstdint>

namespace lumagrove {

// False once the window `id` is gone (or there is no X server).
bool x11WindowExists(uint32_t id);

// The root window of the default screen; 0 without an X server.
uint32_t x11RootWindow();

// Where the window `id` lies on its screen, in root-window pixels; an empty
// rectangle when it is gone.
struct X11Area {
  int x = 0, y = 0, width = 0, height = 0;
};
X11Area x11WindowArea(uint32_t id);

}  // namespace lumagrove
