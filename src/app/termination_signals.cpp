// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "base/stop_request.h"
#include "package/temp_folder.h"

namespace lumagrove {
namespace {

// Turns termination signals into a byte on a pipe, which a socket notifier picks up in the event
// loop to run the handler there. The first signal also starts an alarm, and its handler ends the
// process if the close takes too long.
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gSignalled = 0;

// Async-signal-safe: the orderly close did not end the program in time.
void onGraceOver(int) {
  RemoveTempFolder();
  ::_exit(1);
}

void onSignal(int) {
  RequestStop();
  char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(gPipe[1], &byte, 1);
  // Only the first signal sets the alarm, since a new alarm() would replace the pending one and
  // push the deadline back.
  if (!gSignalled) {
    gSignalled = 1;
    ::alarm(kTerminationGraceSeconds);
  }
}

}  // namespace

void installTerminationSignals() {
  if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction grace {};
  grace.sa_handler = onGraceOver;
  sigemptyset(&grace.sa_mask);
  ::sigaction(SIGALRM, &grace, nullptr);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

void onTerminationSignal(std::function<void()> handler) {
  if (gPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
    char buffer[16];
    // Empties the non-blocking pipe, so several waiting signals lead to one handler call.
    while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    handler();
  });
}

}  // namespace lumagrove
