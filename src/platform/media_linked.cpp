// SPDX-License-Identifier: GPL-3.0-or-later
// For programs linked against the media libraries: they are open from the
// start, so there is nothing to open.
#include "platform/lazy_library.h"

namespace lumagrove {

void openMediaLibraries() {}

}  // namespace lumagrove
