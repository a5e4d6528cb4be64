// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/text_table.h"

namespace lumagrove {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLineBreakCode = "#13";

std::optional<TextTable> gTable;

// Calls visit with each line, without its line break. "a\r\nb" gives "a" and "b", because CR LF
// counts as one break, while "a\n\nb" has an empty line between them. A break at the very end adds
// no further empty line.
template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
  text = text.substr(0, text.find('\0'));
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    visit(text.substr(0, end));
    if (end == std::string_view::npos) return;
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
  }
}

}  // namespace

TextTable TextTable::parse(std::string_view text, std::string_view heading) {
  TextTable table;
  // Starts empty, so entries before the first heading are skipped when a heading is asked for. An
  // empty line sets it back to empty and so ends the section above it.
  std::string_view current;
  forEachLine(text, [&](std::string_view line) {
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      current = line;
    } else if (heading.empty() || heading == current) {
      table.entries_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  });
  return table;
}

// The view points into entries_ and is valid only while the table lives unchanged.
std::optional<std::string_view> TextTable::lookup(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

void ParseTextTable(std::string_view text, std::string_view heading) {
  gTable = TextTable::parse(text, heading);
}

void ClearTextTable() { gTable.reset(); }

std::string Translate(std::string_view caption) {
  if (!gTable) return std::string(caption);
  // The table's form of the caption is the key: "Open\r\nfile" is looked up as "Open#13file".
  auto value = gTable->lookup(ReplaceAll(caption, kLineBreak, kLineBreakCode));
  if (!value) return std::string(caption);
  return ReplaceAll(*value, kLineBreakCode, kLineBreak);
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
  // find would match an empty pattern without moving on, and the loop below would not end.
  if (pattern.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  // The search resumes behind the match in the source text, so replacements are not searched
  // again: "aaa" with "aa" to "b" gives "ba".
  for (std::size_t hit; (hit = text.find(pattern, at)) != std::string_view::npos; at = hit + pattern.size()) {
    out.append(text.substr(at, hit - at)).append(replacement);
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace lumagrove
