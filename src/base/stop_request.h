// SPDX-License-Identifier: GPL-3.0-or-later
// The program is ending: a termination signal came. Long work (decoding a
// big picture) gives up at its next step rather than make the end wait for
// it. Work that a worker thread does for a caller that may stop waiting (a
// picture loaded while the show may end) gives up the same way when the
// caller abandons it.
#pragma once

#include <atomic>

namespace lumagrove {

// Safe to call from a signal handler.
void RequestStop() noexcept;
// True once a stop was requested, or when the work of the calling thread was
// abandoned (see AbandonScope).
bool StopRequested() noexcept;

// While one lives, StopRequested() on the thread that made it also answers
// `abandoned`, which another thread may set at any time.
class AbandonScope {
 public:
  explicit AbandonScope(const std::atomic<bool>& abandoned) noexcept;
  ~AbandonScope();
  AbandonScope(const AbandonScope&) = delete;
  AbandonScope& operator=(const AbandonScope&) = delete;

 private:
  const std::atomic<bool>* outer_;
};

}  // namespace lumagrove
