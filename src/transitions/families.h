// SPDX-License-Identifier: GPL-3.0-or-later
// The effect families, each drawn by the file of its name.
#pragma once

#include "transitions/catalogue.h"

namespace lumagrove {

extern const EffectFamily kSlides;        // 1..22, slides.cpp
extern const EffectFamily kUnfolds;       // 23..64, unfolds.cpp
extern const EffectFamily kLineDrops;     // 65..68, line_drops.cpp
extern const EffectFamily kBoxes;         // 69 (kind 1, out) and 70 (kind 2, in), boxes.cpp
extern const EffectFamily kEllipses;      // 71..76, ellipses.cpp
extern const EffectFamily kPolygons;      // 77..95, polygons.cpp
extern const EffectFamily kRandomShapes;  // 96..100, random_shapes.cpp
extern const EffectFamily kSpiralSweeps;  // 101, 102, spirals.cpp
extern const EffectFamily kZooms;         // 103..114, zooms.cpp
extern const EffectFamily kFades;         // 115, 116, fades.cpp
extern const EffectFamily kFadeUnfolds;   // 117..120, fade_unfolds.cpp

}  // namespace lumagrove
