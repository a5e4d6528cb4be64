// SPDX-License-Identifier: GPL-3.0-or-later
// Long work (extracting and decoding an item) done on a worker thread while
// the main thread goes on serving its events, so that the user's input and
// a termination signal end the show while a hostile or huge file loads.
#pragma once

#include <functional>

namespace lumagrove {

// Runs `work` on a worker thread and serves the main thread's events until
// it has ended; rethrows what it threw. Once `abandoned` answers true (it is
// asked as events come and every few milliseconds), the work is abandoned:
// StopRequested() answers true on its thread, the readers give up at their
// next step, and this throws PictureError once the worker has ended.
// Never returns before the worker has ended: what `work` refers to stays
// valid for it.
void RunServingEvents(const std::function<void()>& work, const std::function<bool()>& abandoned);

}  // namespace lumagrove
