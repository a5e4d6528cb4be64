// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling a rectangle of one picture into a rectangle of another with a
// bilinear filter. The centre of each target pixel is mapped into the source
// rectangle, and the four source pixels around that point are weighed by
// their distance to it, in steps of 1/128 of a pixel; the source rectangle's
// edge pixels are repeated outward, so nothing outside it is read. A
// rectangle drawn at its own size is copied unchanged.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace lumagrove {

class BilinearScaler {
 public:
  BilinearScaler() = default;
  // Room for targets up to `width` pixels wide, so that drawing on them
  // allocates nothing.
  explicit BilinearScaler(int width);

  // Draws `from` of `source` scaled to `to` of `target`; only the part of
  // `to` that lies on the target is written. Nothing is drawn when either
  // rectangle is empty or `from` does not lie within `source`. Both pictures
  // have 32 bits per pixel.
  void draw(const QImage& source, const Rect& from, QImage& target, const Rect& to);

  // Where target pixel t of a span of `dst` pixels samples a source span of
  // `src` pixels: the lower source pixel (from 0) and the weight 0..128 of
  // the one after it, which is always inside the span.
  struct Tap {
    int index;
    int weight;
  };
  static Tap TapOf(int t, int dst, int src);

 private:
  std::vector<int32_t> columns_;   // per visible target column: the left source column
  std::vector<uint16_t> weights_;  // per visible target column: its weight in four lanes
};

}  // namespace lumagrove
