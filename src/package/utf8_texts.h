// SPDX-License-Identifier: GPL-3.0-or-later
// The package's texts in UTF-8, so that a title, caption or link may be in
// any script. The string block and the item records keep every text in
// Windows-1252 as well (what it cannot hold replaced), so that an engine
// that does not know this block reads the package as before.
//
// The block lies right before the trailer; the directory's field
// `Utf8TextsSize` (offset 52) holds its length, 0 without one. It begins
// with "LGU8" and a version byte (1), then a u32 count of entries, each a
// u8 kind (0: a string of the string block, 1: an item's caption), a u32
// index and a u32 length followed by that many bytes of UTF-8; a CRC-32 of
// everything before it ends the block. Integers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/package_format.h"

namespace lumagrove {

struct Utf8Texts {
  std::array<std::optional<std::string>, kStringCount> strings;
  std::map<int32_t, std::string> captions;  // by item index

  bool operator==(const Utf8Texts&) const = default;
};

class Utf8TextsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> EncodeUtf8Texts(const Utf8Texts& texts);

// Throws Utf8TextsError for a block that is damaged: another signature or
// version, a checksum that does not match, an entry running past the block,
// an index out of range (`itemCount` items) or bytes that are not UTF-8.
Utf8Texts DecodeUtf8Texts(std::span<const uint8_t> block, int32_t itemCount);

}  // namespace lumagrove
