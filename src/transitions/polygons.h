// SPDX-License-Identifier: GPL-3.0-or-later
// Effects 77 to 95: triangles that grow, rotate or sweep uncover the new
// picture.
#pragma once

#include <array>
#include <vector>

#include "transitions/region.h"

namespace lumagrove {

class TTransThread;

using Triangle = std::array<Point, 3>;
using Triangles = std::vector<Triangle>;

// The triangles of frame i of kind 1..19 for a W x H picture and n steps.
Triangles PolygonKindTriangles(int kind, int width, int height, int n, int i);
// Their region: every triangle a polygon of its corners, filled by the
// winding rule, all joined.
Region RegionOf(const Triangles& triangles);
// The frame index the effect uses for frame i: "Triangles" jumps to n + 1
// once its triangles have covered the picture, which makes that its last.
int PolygonFrameIndex(int kind, int n, int i);

void PolygonEffect(TTransThread& worker, int kind);

}  // namespace lumagrove
