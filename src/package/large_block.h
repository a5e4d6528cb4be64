// SPDX-License-Identifier: GPL-3.0-or-later
// Large blocks of memory about to be filled from start to end: the item
// table's records, an inflated file's mapping.
#pragma once

#include <cstddef>

namespace lumagrove {

// Asks the kernel to back the pages under [at, at + bytes) with huge pages
// where it can, then makes each of them present and writable in one call.
// Filling 20 MB page by page otherwise takes a fault per 4 KiB page, which on
// a virtual machine costs several microseconds each; and the huge pages
// spare the address cache. Blocks under 1 MiB, and kernels without either
// call, are left as they are. The contents do not change.
void PrepareToFill(void* at, std::size_t bytes);

}  // namespace lumagrove
