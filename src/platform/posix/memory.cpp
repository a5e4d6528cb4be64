// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory.h"

#include <malloc.h>

namespace lumagrove {

void keepLargeBlocksInProcess() {
  // A 4K screen's bitmap is 33 MB. Larger blocks (a picture of 100
  // megapixels at its own size, a GIF's canvas) are mapped and given back
  // as before: kept, they would stay in the process after their item.
  constexpr int kLargest = 64 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargest);
  mallopt(M_TRIM_THRESHOLD, kLargest);
}

}  // namespace lumagrove
