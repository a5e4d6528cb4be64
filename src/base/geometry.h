// SPDX-License-Identifier: GPL-3.0-or-later
// The number conventions of all geometry: rectangles with exclusive right
// and bottom edges, rounding halves to even, and MulDiv.
#pragma once

namespace lumagrove {

// left, top, right, bottom; right and bottom exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// a * b / c exactly, rounded to the nearest integer, halves away from zero;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double value);

// The Round and Ceil of the effects' formulas: halves to even, and up.
inline int Round(double value) { return RoundHalfEven(value); }
int Ceil(double value);

}  // namespace lumagrove
