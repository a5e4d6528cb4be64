// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/geometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lumagrove {

// Integer scaling and rounding helpers, where MulDiv multiplies in 64 bits, divides magnitudes and
// restores the sign last.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = int64_t{a} * b;
  bool negative = (product < 0) != (c < 0);
  // Adding half the divisor rounds halves up: 5 * 1 / 2 gives (10 + 2) / 4 = 3.
  int64_t magnitude = (std::llabs(product) * 2 + std::llabs(c)) / (2 * std::llabs(int64_t{c}));
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// The default rounding mode rounds halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int Ceil(double value) { return static_cast<int>(std::ceil(value)); }

}  // namespace lumagrove
