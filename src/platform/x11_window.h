// Questions about windows of other programs on the X server.
#pragma once

#include <cstdint>

namespace lumagrove {

// False once the window `id` is gone (or there is no X server).
bool x11WindowExists(uint32_t id);

}  // namespace lumagrove
