// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/work_serving_events.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "base/stop_request.h"
#include "slideshow/picture.h"

namespace lumagrove {
namespace {

// How often the waiting main thread asks whether the work is still wanted.
constexpr int kAbandonPollMs = 20;

}  // namespace

void RunServingEvents(const std::function<void()>& work, const std::function<bool()>& abandoned) {
  std::atomic<bool> abandon{abandoned()};
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  QEventLoop loop;
  std::thread worker([&] {
    {
      const AbandonScope scope(abandon);
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!abandoned()) return;
    abandon = true;
    loop.quit();
  });
  poll.start(kAbandonPollMs);
  // The loop also ends when the program is told to exit: it is entered again
  // until the work has ended or is abandoned.
  while (!done && !abandon) {
    loop.exec();
    if (abandoned()) abandon = true;
  }
  worker.join();
  if (abandon) throw PictureError("abandoned: the show is ending");
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lumagrove
