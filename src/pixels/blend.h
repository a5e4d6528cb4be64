// SPDX-License-Identifier: GPL-3.0-or-later
// Source-over blending of 32-bit ARGB pixels (blue in the lowest byte, not
// premultiplied), one row at a time. With a the effective alpha of the pixel
// drawn over, each colour channel becomes (over·a + under·(255 − a)) / 255
// rounded to nearest, and the alpha channel a + under·(255 − a) / 255, so that
// an opaque picture stays opaque. Nothing is allocated.
#pragma once

#include <cstdint>

namespace lumagrove {

// `over` drawn as if opaque with one alpha 0..255 for the whole row.
void BlendRowUniform(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int alpha);

// Each pixel of `over` drawn with its own alpha scaled by `master` 0..255
// (a = its alpha · master / 255, rounded).
void BlendRowPerPixel(uint32_t* out, const uint32_t* under, const uint32_t* over, int count, int master);

// x / 255 rounded to nearest, halves up, for 0 <= x <= 65025.
constexpr int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

}  // namespace lumagrove
