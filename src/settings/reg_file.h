// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of a registry export ("Windows Registry Editor Version 5.00"):
// sections of quoted names with typed values. Keys and values this program
// does not know are kept exactly as they were read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/registry_store.h"

namespace lumagrove {

struct RegEntry {
  bool isValue = true;  // false: a comment line, kept as it is
  std::string name;     // "@" names the default value
  ValueType type = ValueType::Other;
  int32_t number = 0;
  std::string text;               // UTF-8
  std::vector<std::string> raw;   // the lines as read; empty once changed
};

struct RegSection {
  std::string path;               // as in the brackets, e.g. HKEY_CURRENT_USER\Software\X
  std::vector<std::string> raw;   // the header line as read, kept for deletion sections
  bool deletion = false;          // "[-PATH]"
  std::vector<RegEntry> entries;
};

class RegFile {
 public:
  // Reads UTF-8 (with or without a byte-order mark) or UTF-16LE with its
  // mark; CR LF or LF. Throws RegistryDamagedError naming `fileName` and the line.
  static RegFile parse(std::string_view bytes, const std::string& fileName);
  // Only the key `path` of such a file, its lines parsed as parse() does and
  // every other key's passed over: damage elsewhere does not matter. None
  // when the file holds no such key; RegistryDamagedError when the file is no
  // registry export or the key's own lines are damaged.
  static std::optional<RegSection> parseSection(std::string_view bytes, const std::string& fileName,
                                                std::string_view path);
  // UTF-8 with LF line ends.
  std::string serialize() const;

  // Paths compare without regard to ASCII case.
  const RegSection* find(std::string_view path) const;
  // Throws RegistryError for a path the file cannot hold (see isStorableName).
  RegSection& findOrAdd(std::string_view path);

  // A key path or value name is one line of the file: control characters
  // (a line break above all) cannot stand in it.
  static bool isStorableName(std::string_view name);
  // Throws RegistryError naming `what` ("key", "value name") when it is not.
  static void requireStorableName(std::string_view name, std::string_view what);

  static const RegEntry* findValue(const RegSection& section, std::string_view name);
  // The setters throw RegistryError for a name the file cannot hold.
  static void setNumber(RegSection& section, std::string_view name, int32_t value);
  static void setString(RegSection& section, std::string_view name, std::string_view value);
  static void removeValue(RegSection& section, std::string_view name);

 private:
  std::vector<std::string> preamble_;  // comments before the first section
  std::vector<RegSection> sections_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace lumagrove
