// SPDX-License-Identifier: GPL-3.0-or-later
// How the program keeps its memory.
#pragma once

namespace lumagrove {

// The show makes and drops screen-sized bitmaps for every item. By default
// the C library maps each large block afresh and unmaps it when freed, and
// the first touch of every page of a fresh block costs a page fault. Keeping
// large blocks in the heap lets the next item reuse them; blocks above the
// size of a 4K screen's bitmap are still given back when freed.
void keepLargeBlocksInProcess();

}  // namespace lumagrove
