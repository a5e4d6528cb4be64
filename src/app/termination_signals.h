// SIGTERM, SIGINT and SIGHUP as an orderly close: the handler only writes to
// a pipe; the main thread reads it and closes the program in its own time.
#pragma once

#include <functional>

namespace lumagrove {

// Installs the handlers. `onSignal` runs on the main thread (needs a
// QCoreApplication and its event loop).
void installTerminationSignals();
void onTerminationSignal(std::function<void()> handler);

}  // namespace lumagrove
