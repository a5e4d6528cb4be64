// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 71 to 76: the new picture shows through an ellipse that grows from
// the centre or an edge, or around one that shrinks to the centre.
#pragma once

#include <optional>

#include "transitions/region.h"

namespace lumagrove {

class TTransThread;

struct EllipseFrame {
  std::optional<Region> region;  // none: the frame copies nothing new
  bool last = false;             // the effect ends after this frame
};

// Frame i of kind 1..6 for a W x H picture and n steps.
EllipseFrame EllipseKindFrame(int kind, int width, int height, int n, int i);

void EllipseEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
