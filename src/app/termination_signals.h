// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP as an orderly close: the handler only writes to
// a pipe; the main thread reads it and closes the program in its own time.
// Whatever the main thread is doing, the program ends within a bounded time
// of the first signal.
#pragma once

#include <functional>

namespace lumagrove {

// How long the orderly close may take before the program is ended anyway
// (its temporary folder removed, status 1).
inline constexpr unsigned kTerminationGraceSeconds = 5;

// Installs the handlers; signals that come before onTerminationSignal wait in
// the pipe.
void installTerminationSignals();
// `handler` runs on the main thread from any event loop, a modal one
// included (needs a QCoreApplication).
void onTerminationSignal(std::function<void()> handler);

}  // namespace lumagrove
