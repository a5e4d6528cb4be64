#include "platform/memory.h"

#include <malloc.h>

namespace lumagrove {

void keepLargeBlocksInProcess() {
  constexpr int kLargest = 512 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargest);
  mallopt(M_TRIM_THRESHOLD, kLargest);
}

}  // namespace lumagrove
