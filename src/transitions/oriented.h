// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry written once for strips that split the picture one way and move
// the other way: columns split the width and move up or down, rows split the
// height and move left or right. u runs across the strips, v along their
// motion.
#pragma once

#include "base/geometry.h"

namespace lumagrove {

enum class Axis { Columns, Rows };

struct Oriented {
  Axis axis;
  int W, H;

  bool columns() const { return axis == Axis::Columns; }
  // The size the strips split, and the size they move over.
  int U() const { return columns() ? W : H; }
  int V() const { return columns() ? H : W; }
  int x(int u, int v) const { return columns() ? u : v; }
  int y(int u, int v) const { return columns() ? v : u; }
  double x(double u, double v) const { return columns() ? u : v; }
  double y(double u, double v) const { return columns() ? v : u; }
  Rect rect(int u0, int v0, int u1, int v1) const {
    return columns() ? Rect{u0, v0, u1, v1} : Rect{v0, u0, v1, u1};
  }
};

}  // namespace lumagrove
