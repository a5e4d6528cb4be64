// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 23 to 64: unfolds, lines, sweeps and downloads, all made of folds
// that copy the new picture in place as they move.
#pragma once

#include <vector>

#include "transitions/fold.h"

namespace lumagrove {

class TTransThread;

// The folds of kind 1..42 for a W x H picture and n steps, in their order.
std::vector<FoldSpec> UnfoldKind(int kind, int width, int height, int n);

void UnfoldEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
