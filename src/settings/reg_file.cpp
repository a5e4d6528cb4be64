// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reg_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lumagrove {
namespace {

// Turns the bytes of a registry export into sections and entries, and turns those back into text.
// Input is decoded to UTF-8, split into lines and checked for a header; after that a line in
// brackets opens a section, and value lines go through parseValue, LineParser and parseData into
// the section above them. Parsed entries keep their source lines in `raw`, and serialize() prints
// those unchanged. The setters replace an entry with one whose `raw` is empty, which is what makes
// serialize() format it anew. Lookups take the first section of a path but the last entry of a
// name, and the setters and removeValue keep to that rule.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";

// --- Unicode ---------------------------------------------------------------

void appendUtf8(std::string& out, char32_t c) {
  // The code point's size picks 1 to 4 bytes: the first byte carries the length mark and the top
  // bits, each later one 6 bits under 0x80. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16LE code units to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const std::vector<char16_t>& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // The ++i consumes the low half too, so the loop does not meet it again as an unpaired
      // surrogate. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::vector<char16_t> utf8ToUtf16(std::string_view text) {
  std::vector<char16_t> units;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and 0x3F >> extra keeps just its payload bits:
    // 0x1F, 0x0F or 0x07. C2 85 has extra = 1, so c starts as 2 and becomes (2 << 6) | 5 = U+0085.
    int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
    // The bound on i + k stops a sequence cut off by the end of the text from reading past it; the
    // character is then built from the bytes there are.
    for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    i += extra + 1;
    if (c >= 0x10000) {
      // A code point above U+FFFF needs two units, the reverse of the sum in utf16ToUtf8: U+1F600
      // leaves 0xF600, whose top bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

std::string decodeFile(std::string_view bytes) {
  // FF FE at the start marks UTF-16LE. Without it the bytes are taken as UTF-8 as they stand, less
  // a byte-order mark, with no check that they are well formed.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::vector<char16_t> units;
    // Starts behind the mark and takes whole pairs, so an odd last byte is dropped. The casts to
    // unsigned char matter: a negative char would spread its sign bits over the other half of the
    // unit.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return utf16ToUtf8(units);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return std::string(bytes);
}

// Control characters, including the C1 range, cannot stand in a quoted string.
bool needsHexForm(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the second byte decides. C2 A0, the
    // no-break space, may stay in a quoted string.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// --- Parsing ---------------------------------------------------------------

class LineParser {
 public:
  // Keeps a view of `line` and a reference to `where` without copying either, so both must outlive
  // the parser.
  LineParser(std::string_view line, const std::string& where) : line_(line), where_(where) {}

  [[noreturn]] void fail(const std::string& what) const { throw RegistryDamagedError(where_ + ": " + what); }

  bool atEnd() {
    skipBlanks();
    return pos_ >= line_.size();
  }
  // Moves past `token` only when it comes next after blanks, which lets callers try one form after
  // another. The blanks stay skipped even when the token does not match.
  bool take(std::string_view token) {
    skipBlanks();
    if (line_.substr(pos_).starts_with(token)) {
      pos_ += token.size();
      return true;
    }
    return false;
  }
  // A quoted string with \\ and \" escapes.
  std::string quoted() {
    if (!take("\"")) fail("a quoted name or string was expected");
    std::string out;
    while (pos_ < line_.size() && line_[pos_] != '"') {
      // Steps over the backslash so that the next character is taken literally. An escaped quote
      // is thus added to the text here and never reaches the loop's test for the closing one.
      if (line_[pos_] == '\\' && pos_ + 1 < line_.size()) ++pos_;
      out += line_[pos_++];
    }
    if (pos_ >= line_.size()) fail("a string is not closed");
    ++pos_;
    return out;
  }
  std::string_view rest() {
    skipBlanks();
    return line_.substr(pos_);
  }

 private:
  void skipBlanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }
  std::string_view line_;
  const std::string& where_;
  std::size_t pos_ = 0;
};

std::vector<uint8_t> parseHexBytes(std::string_view text, const LineParser& parser) {
  std::vector<uint8_t> bytes;
  std::size_t i = 0;
  // Backslashes are skipped like blanks because one can still be here: when the last line of the
  // file ends with '\', parseValue has nothing to join and leaves it in place.
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\\')) ++i;
  };
  skip();
  while (i < text.size()) {
    // Both digits are checked before the conversion, so std::stoul gets two hex digits and cannot
    // throw an exception of its own in place of the error that names file and line.
    if (i + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[i])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
      parser.fail("hex bytes were expected");
    }
    bytes.push_back(static_cast<uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16)));
    i += 2;
    skip();
    if (i < text.size() && text[i] == ',') ++i;
    skip();
  }
  return bytes;
}

// Reads the data after "=" into `entry`.
void parseData(LineParser& parser, RegEntry& entry) {
  // Tests without consuming, since quoted() expects to take the opening quote itself.
  if (parser.rest().starts_with("\"")) {
    entry.type = ValueType::String;
    entry.text = parser.quoted();
    if (!parser.atEnd()) parser.fail("unexpected text after a string");
  } else if (parser.take("dword:")) {
    std::string_view digits = parser.rest();
    // These checks keep std::stoul within 32 bits and keep out what it would accept by itself,
    // such as a sign or a "0x" prefix. The digits are then read as unsigned and cast, so ffffffff
    // becomes -1.
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      parser.fail("a dword needs up to 8 hex digits");
    }
    entry.type = ValueType::Number;
    entry.number = static_cast<int32_t>(std::stoul(std::string(digits), nullptr, 16));
  } else if (parser.take("hex")) {
    std::string kind;
    if (parser.take("(")) {
      std::string_view rest = parser.rest();
      std::size_t close = rest.find(')');
      if (close == std::string_view::npos) parser.fail("\"hex(\" is not closed");
      kind = std::string(rest.substr(0, close));
      // Takes the type and its bracket as one token, which moves the parser just behind the ")".
      parser.take(std::string(rest.substr(0, close + 1)));
    }
    if (!parser.take(":")) parser.fail("\"hex\" needs a colon");
    // The bytes are parsed for every kind, so malformed hex is an error even where the value ends
    // up as Other.
    auto bytes = parseHexBytes(parser.rest(), parser);
    if (kind == "1") {
      std::vector<char16_t> units;
      // Pairs are low byte first and an odd last byte is ignored. The zero units at the end are
      // terminators and are removed: 41,00,0a,00,00,00 gives "A" and a line feed.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) units.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
      while (!units.empty() && units.back() == 0) units.pop_back();
      entry.type = ValueType::String;
      entry.text = utf16ToUtf8(units);
    } else if (kind == "4" && bytes.size() == 4) {
      entry.type = ValueType::Number;
      // Little-endian: 2a,00,00,00 is 42. The top byte is widened to unsigned first, because
      // shifting a set high bit into an int's sign would not be a plain unsigned shift.
      entry.number = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24);
    } else {
      // Neither number nor text is filled in; the data survives in the entry's raw lines, which
      // serialize() writes back.
      entry.type = ValueType::Other;
    }
  } else if (parser.take("-")) {
    entry.type = ValueType::Missing;  // a deletion line
  } else {
    parser.fail("unknown value data");
  }
}

// The counterpart of LineParser::quoted(): just the backslash and the quote get a backslash before
// them, so C:\a is written as "C:\\a" and read back unchanged.
std::string escapeQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Returns one string that may hold several lines. The prefix counts towards the first line's
// length, as lineStart begins at 0.
std::string formatHex(std::string prefix, const std::vector<uint8_t>& bytes) {
  std::string out = std::move(prefix);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    out += pair;
    if (i + 1 < bytes.size()) {
      out += ',';
      // Breaks come only after a comma, when another byte follows, so the text never ends in a
      // continuation. lineStart points at the two-space indent, which therefore counts: a full
      // continued line holds 25 bytes, as 2 + 25 * 3 = 77 is the first length above 76.
      if (out.size() - lineStart > 76) {
        out += "\\\n  ";
        lineStart = out.size() - 2;
      }
    }
  }
  return out;
}

std::vector<std::string> formatValue(const RegEntry& entry) {
  // The default value's @ stands without quotes; parseValue looks for it in that form before it
  // tries a quoted name.
  std::string name = entry.name == "@" ? "@" : escapeQuoted(entry.name);
  if (entry.type == ValueType::Number) {
    char digits[16];
    // The cast to unsigned gives a negative number its 32-bit pattern: -1 is written as ffffffff,
    // which parseData turns back into -1.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<uint32_t>(entry.number));
    return {name + "=dword:" + digits};
  }
  // A quoted value has to fit on one line, so text with a line break or another control character
  // is written as UTF-16LE bytes with a two-byte terminator, the form parseData reads under kind
  // "1".
  if (!needsHexForm(entry.text)) return {name + "=" + escapeQuoted(entry.text)};
  std::vector<uint8_t> bytes;
  for (char16_t unit : utf8ToUtf16(entry.text)) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return {formatHex(name + "=hex(1):", bytes)};
}

// Copies each line, because callers pass a temporary string that is gone once the call's statement
// ends. Empty text gives no lines, and a line break at the very end adds no empty one.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for `b` and would otherwise read
  // past a shorter one. The casts are needed since std::tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

namespace {

// The lines of a file after its header line: the index of the first one.
std::size_t afterHeader(const std::vector<std::string>& lines, const std::string& fileName) {
  // Blank lines may come before the header. A file with nothing but blank lines is accepted: the
  // result is then lines.size(), and the callers' loops find nothing to read.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    if (line != kHeader && line != kOldHeader) {
      throw RegistryDamagedError(fileName + ":" + std::to_string(i + 1) + ": not a registry export");
    }
    return i + 1;
  }
  return lines.size();
}

// The value whose first line is lines[i], continued on the next lines while a
// line ends with '\'; `i` is left on its last line.
RegEntry parseValue(const std::vector<std::string>& lines, std::size_t& i, const std::string& where) {
  RegEntry entry;
  entry.raw = {lines[i]};
  std::string joined(trimmed(lines[i]));
  while (joined.ends_with("\\") && i + 1 < lines.size()) {
    joined.pop_back();
    entry.raw.push_back(lines[++i]);
    joined += trimmed(lines[i]);
  }
  LineParser parser(joined, where);
  entry.name = parser.take("@") ? "@" : parser.quoted();
  if (!parser.take("=")) parser.fail("\"=\" was expected after the value name");
  parseData(parser, entry);
  return entry;
}

bool isSectionLine(std::string_view line) { return line.starts_with("["); }

}  // namespace

std::optional<RegSection> RegFile::parseSection(std::string_view bytes, const std::string& fileName,
                                                std::string_view path) {
  auto lines = splitLines(decodeFile(bytes));
  std::optional<RegSection> found;
  bool inside = false;
  for (std::size_t i = afterHeader(lines, fileName); i < lines.size(); ++i) {
    std::string_view line = trimmed(lines[i]);
    if (isSectionLine(line)) {
      // Stopping at the next bracket line means that damage further down is never looked at.
      if (found) break;  // the first section of that path is the key, as find() takes it
      const bool deletion = line.starts_with("[-");
      // The test for "]" comes before the path is cut out, so a lone "[" never reaches size() - 2.
      // A deletion section does not count as the key, and its lines are passed over.
      inside = !deletion && line.ends_with("]") && equalsIgnoringCase(line.substr(1, line.size() - 2), path);
      if (inside) found = RegSection{.path = std::string(path), .raw = {lines[i]}};
      continue;
    }
    if (!inside || line.empty()) continue;
    if (line.starts_with(";")) {
      found->entries.push_back(RegEntry{.isValue = false, .raw = {lines[i]}});
      continue;
    }
    found->entries.push_back(parseValue(lines, i, fileName + ":" + std::to_string(i + 1)));
  }
  return found;
}

RegFile RegFile::parse(std::string_view bytes, const std::string& fileName) {
  RegFile file;
  auto lines = splitLines(decodeFile(bytes));
  for (std::size_t i = afterHeader(lines, fileName); i < lines.size(); ++i) {
    // Built before parseValue moves `i`, so an error in a continued value names the line where
    // that value starts.
    std::string where = fileName + ":" + std::to_string(i + 1);
    std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    if (line.starts_with(";")) {
      RegEntry comment{.isValue = false, .raw = {lines[i]}};
      // Comments become entries of the section above them, which keeps their place among its
      // values. Blank lines are not kept; serialize() sets its own.
      if (file.sections_.empty()) file.preamble_.push_back(lines[i]);
      else file.sections_.back().entries.push_back(comment);
      continue;
    }
    if (isSectionLine(line)) {
      if (!line.ends_with("]")) throw RegistryDamagedError(where + ": a key line must end with \"]\"");
      RegSection section;
      section.deletion = line.starts_with("[-");
      // Cuts off "[" or "[-" in front and "]" behind: for "[-PATH]" that is substr(2, 7 - 3),
      // which leaves PATH.
      section.path = std::string(line.substr(section.deletion ? 2 : 1, line.size() - (section.deletion ? 3 : 2)));
      section.raw = {lines[i]};
      file.sections_.push_back(std::move(section));
      continue;
    }
    if (file.sections_.empty()) throw RegistryDamagedError(where + ": a value before any key");
    file.sections_.back().entries.push_back(parseValue(lines, i, where));
  }
  return file;
}

std::string RegFile::serialize() const {
  std::string out = std::string(kHeader) + "\n\n";
  for (const auto& line : preamble_) out += line + "\n";
  for (const auto& section : sections_) {
    // Sections added by findOrAdd have no raw line and get their brackets here. Parsed ones repeat
    // their own line, which already has the "-" of a deletion.
    out += section.raw.empty() ? "[" + section.path + "]" : section.raw.front();
    out += "\n";
    for (const auto& entry : section.entries) {
      for (const auto& line : entry.raw.empty() ? formatValue(entry) : entry.raw) out += line + "\n";
    }
    out += "\n";
  }
  return out;
}

const RegSection* RegFile::find(std::string_view path) const {
  for (const auto& section : sections_) {
    // Deletion sections are skipped, so findOrAdd does not put values under a line that removes
    // the key.
    if (!section.deletion && equalsIgnoringCase(section.path, path)) return &section;
  }
  return nullptr;
}

bool RegFile::isStorableName(std::string_view name) {
  // The cast keeps bytes from 0x80 up, which make up non-ASCII UTF-8 characters, from counting as
  // negative and so as below 0x20.
  return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void RegFile::requireStorableName(std::string_view name, std::string_view what) {
  if (isStorableName(name)) return;
  throw RegistryError("the " + std::string(what) + " \"" + std::string(name) +
                      "\" holds a line break or another control character, which the settings file cannot hold");
}

RegSection& RegFile::findOrAdd(std::string_view path) {
  requireStorableName(path, "key");
  // The cast is sound because this method is not const, so the section belongs to a modifiable
  // object. The reference returned here or below holds only until another section is added, as the
  // vector may then move its elements.
  if (const RegSection* found = find(path)) return const_cast<RegSection&>(*found);
  sections_.push_back(RegSection{.path = std::string(path)});
  return sections_.back();
}

const RegEntry* RegFile::findValue(const RegSection& section, std::string_view name) {
  // Searches from the end because a later line overrides an earlier one. If that last line is a
  // deletion, the value counts as absent: "A"=dword:1 followed by "A"=- gives nullptr.
  for (auto it = section.entries.rbegin(); it != section.entries.rend(); ++it) {
    if (it->isValue && equalsIgnoringCase(it->name, name)) return it->type == ValueType::Missing ? nullptr : &*it;
  }
  return nullptr;
}

namespace {
// The entry of `name` at the place where it first stands; later duplicates go.
RegEntry& slotFor(RegSection& section, std::string_view name) {
  RegFile::requireStorableName(name, "value name");
  auto& entries = section.entries;
  auto same = [&](const RegEntry& e) { return e.isValue && equalsIgnoringCase(e.name, name); };
  auto first = std::find_if(entries.begin(), entries.end(), same);
  // The new entry is blank, without even a name; the setters assign a complete entry over it.
  if (first == entries.end()) return entries.emplace_back();
  auto index = first - entries.begin();
  // The later duplicates have to go, because findValue takes the last match and would return the
  // old value. With A=1, B=2, A=3, setting A to 5 leaves A=5, B=2. Nothing up to `index` moves, so
  // it still points at the first match.
  entries.erase(std::remove_if(entries.begin() + index + 1, entries.end(), same), entries.end());
  return entries[index];
}
}  // namespace

void RegFile::setNumber(RegSection& section, std::string_view name, int32_t value) {
  // The whole entry is replaced, which also empties `raw`; with the old lines left in place,
  // serialize() would write the old value. A name that cannot be stored throws in slotFor before
  // the section changes.
  slotFor(section, name) = RegEntry{.name = std::string(name), .type = ValueType::Number, .number = value};
}

void RegFile::setString(RegSection& section, std::string_view name, std::string_view value) {
  slotFor(section, name) = RegEntry{.name = std::string(name), .type = ValueType::String, .text = std::string(value)};
}

void RegFile::removeValue(RegSection& section, std::string_view name) {
  // Removes every entry of that name, as dropping only the last would bring an earlier duplicate
  // back into force. Comments stay, and a name that is not there changes nothing.
  std::erase_if(section.entries, [&](const RegEntry& e) { return e.isValue && equalsIgnoringCase(e.name, name); });
}

}  // namespace lumagrove
