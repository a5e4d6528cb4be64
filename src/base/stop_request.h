// The program is ending: a termination signal came. Long work on the main
// thread (decoding a big picture) gives up at its next step rather than make
// the end wait for it.
#pragma once

namespace lumagrove {

// Safe to call from a signal handler.
void RequestStop() noexcept;
bool StopRequested() noexcept;

}  // namespace lumagrove
