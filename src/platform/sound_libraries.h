// SPDX-License-Identifier: GPL-3.0-or-later
// The sound libraries under the players print on stderr at every sound
// start when they find no server or card (PipeWire's client without its
// server, ALSA without a card), although the show then just runs silent as
// it should. This keeps them quiet; a user's own PIPEWIRE_DEBUG stands.
#pragma once

namespace lumagrove {

// Called before a player opens its sound output.
void QuietSoundLibraries();

}  // namespace lumagrove
