// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/stop_request.h"

namespace lumagrove {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

thread_local const std::atomic<bool>* tAbandoned = nullptr;

}  // namespace

void RequestStop() noexcept { gStopRequested.store(true, std::memory_order_relaxed); }

bool StopRequested() noexcept {
  return gStopRequested.load(std::memory_order_relaxed) ||
         (tAbandoned && tAbandoned->load(std::memory_order_relaxed));
}

AbandonScope::AbandonScope(const std::atomic<bool>& abandoned) noexcept : outer_(tAbandoned) {
  tAbandoned = &abandoned;
}

AbandonScope::~AbandonScope() { tAbandoned = outer_; }

}  // namespace lumagrove
