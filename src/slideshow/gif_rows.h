// SPDX-License-Identifier: GPL-3.0-or-later
// What the GIF reader and the animation's frames share in decoding giflib's
// images: the colour of an index, and the order an image's rows come in.
#pragma once

#include <gif_lib.h>

#include <QColor>
#include <utility>
#include <vector>

namespace lumagrove {

// Black for an index outside the colour map (or without one).
inline QRgb colorAt(const ColorMapObject* map, int index) {
  if (!map || index < 0 || index >= map->ColorCount) return qRgb(0, 0, 0);
  const GifColorType& c = map->Colors[index];
  return qRgb(c.Red, c.Green, c.Blue);
}

// The rows of an interlaced image come in four passes.
inline std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = start; y < height; y += step) rows.push_back(y);
  }
  return rows;
}

}  // namespace lumagrove
