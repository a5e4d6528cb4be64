// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lumagrove {

// Widens a block down to a page boundary and passes it to madvise, whose result is ignored because
// the calls are only a preparation.
void PrepareToFill(void* at, std::size_t bytes) {
  if (bytes < (std::size_t{1} << 20)) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start: with 4096-byte pages 0x12345 becomes 0x12000, and length
  // grows by 0x345.
  const auto start = reinterpret_cast<uintptr_t>(at) & ~(page - 1);
  void* const first = reinterpret_cast<void*>(start);
  const std::size_t length = bytes + (reinterpret_cast<uintptr_t>(at) - start);
#ifdef MADV_HUGEPAGE
  (void)::madvise(first, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  (void)::madvise(first, length, MADV_POPULATE_WRITE);
#endif
}

}  // namespace lumagrove
