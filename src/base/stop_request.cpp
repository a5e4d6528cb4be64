#include "base/stop_request.h"

#include <atomic>

namespace lumagrove {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestStop() noexcept { gStopRequested.store(true, std::memory_order_relaxed); }

bool StopRequested() noexcept { return gStopRequested.load(std::memory_order_relaxed); }

}  // namespace lumagrove
