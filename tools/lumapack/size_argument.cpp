// SPDX-License-Identifier: GPL-3.0-or-later
#include "size_argument.h"

#include "arguments.h"

namespace lumagrove::lumapack {

QSize parseSize(const std::string& text, const char* what, int largest) {
  auto x = text.find('x');
  // Without an 'x', both substr calls below would take the whole text, since npos + 1 wraps to 0:
  // "64" would pass as 64x64.
  if (x == std::string::npos) throw UsageError(std::string(what) + " is WIDTHxHEIGHT");
  QSize size(parseNumber(text.substr(0, x), "the width"), parseNumber(text.substr(x + 1), "the height"));
  // Both limits are inclusive: with `largest` 100, "100x1" passes and "101x1" throws.
  if (size.width() < 1 || size.height() < 1 || size.width() > largest || size.height() > largest) {
    throw UsageError(std::string(what) + " must be between 1x1 and " + std::to_string(largest) + "x" +
                     std::to_string(largest));
  }
  return size;
}

}  // namespace lumagrove::lumapack
