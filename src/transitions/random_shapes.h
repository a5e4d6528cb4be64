// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 96 to 100: the new picture is uncovered in randomly ordered bands,
// rectangles or ellipses.
#pragma once

#include <vector>

#include "transitions/region.h"

namespace lumagrove {

class TTransThread;

// The shape list of kind 1..5 for a W x H picture and n steps: how many
// shapes, how many of them a frame takes, and shape `index` of the list.
class ShapeList {
 public:
  ShapeList(int kind, int width, int height, int n);
  int count() const { return count_; }
  int perFrame() const { return perFrame_; }
  Region shape(int index) const;

 private:
  int kind_, W_, H_, d_, count_, perFrame_;
};

// The list's order after its one shuffle: for each place from the first to
// the last, a swap with a place drawn from the program's generator.
std::vector<int> ShuffledShapeOrder(int count);

void RandomShapesEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
