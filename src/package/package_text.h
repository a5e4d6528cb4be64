// SPDX-License-Identifier: GPL-3.0-or-later
// A string as the package stores it: 8-bit Windows-1252 bytes, and the same
// text in UTF-8 where the package carries its UTF-8 texts. It becomes text
// (UTF-8) only through text(), and turns into nothing else by itself:
// the raw bytes cannot reach a place that wants text (an opener, a file of
// the desktop's, a window) without that one conversion.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "package/windows1252.h"

namespace lumagrove {

class PackageText {
 public:
  PackageText() = default;
  explicit PackageText(std::string bytes, std::optional<std::string> utf8 = std::nullopt)
      : bytes_(std::move(bytes)), utf8_(std::move(utf8)) {}

  // As stored. The effect selection, one byte per effect, is read and kept
  // this way: it is no text.
  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }
  // As text, in UTF-8: the package's UTF-8 text where it has one, else the
  // stored bytes converted.
  std::string text() const { return utf8_ ? *utf8_ : windows1252ToUtf8(bytes_); }
  bool empty() const { return bytes_.empty(); }

  bool operator==(const PackageText&) const = default;

 private:
  std::string bytes_;
  std::optional<std::string> utf8_;
};

}  // namespace lumagrove
