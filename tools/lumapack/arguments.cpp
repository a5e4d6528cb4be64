// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

namespace lumagrove::lumapack {

// Accepts a text only when std::stoi uses it up to the last character, so "12x", an empty text and
// an out-of-range number all end in the same UsageError.
int parseNumber(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw UsageError(std::string(what) + " must be a number, not \"" + text + "\"");
}

}  // namespace lumagrove::lumapack
