// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 69 and 70: a centred box of the picture's proportions grows with
// the new picture ("Box Out") or shrinks with the old one ("Box In").
#pragma once

#include <vector>

#include "base/geometry.h"

namespace lumagrove {

class TTransThread;

// The boxes of every frame for a W x H picture and n steps, clamped to the
// picture: growing for "Box Out", shrinking for "Box In".
std::vector<Rect> BoxOutFrames(int width, int height, int n);
std::vector<Rect> BoxInFrames(int width, int height, int n);

void BoxOutEffect(TTransThread& worker);
void BoxInEffect(TTransThread& worker);

}  // namespace lumagrove
