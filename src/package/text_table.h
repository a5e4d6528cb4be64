// SPDX-License-Identifier: GPL-3.0-or-later
// Translations of the program's captions: key=value lines under headings,
// looked up by the English caption.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumagrove {

// The entries of one heading, in text order; duplicate keys stay, lookups
// find the first.
class TextTable {
 public:
  // Lines end at CR LF, CR or LF; a zero byte ends the text. A line without
  // "=" is a heading (taken whole, the empty line too). A line with "=" is an
  // entry of the current heading: key before the first "=", value after it,
  // nothing trimmed. Entries count when `heading` is empty or equals the
  // current heading exactly.
  static TextTable parse(std::string_view text, std::string_view heading);

  std::optional<std::string_view> lookup(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// The program-wide table, used on the main thread only.
void ParseTextTable(std::string_view text, std::string_view heading);
void ClearTextTable();
// The translation of an English caption. A line break in the caption is CR LF;
// in the table it is written "#13". Without a table, or without an entry, the
// caption comes back unchanged.
std::string Translate(std::string_view caption);

// Every occurrence of `pattern`, left to right, case-sensitive. An empty
// pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

}  // namespace lumagrove
