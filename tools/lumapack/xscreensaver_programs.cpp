// SPDX-License-Identifier: GPL-3.0-or-later
#include "xscreensaver_programs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace lumagrove::lumapack {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));  // with its line break
    start = end + 1;
  }
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  return text;
}

bool continues(const std::string& line) {
  std::size_t end = line.find_last_not_of("\r\n");
  return end != std::string::npos && line[end] == '\\';
}

// The first and one-past-last line of the programs resource; none: first == lines.size().
std::pair<std::size_t, std::size_t> programsResource(const std::vector<std::string>& lines) {
  for (std::size_t first = 0; first < lines.size(); ++first) {
    if (!lines[first].starts_with("programs:")) continue;
    std::size_t last = first;
    while (last < lines.size() && continues(lines[last])) ++last;
    return {first, std::min(last + 1, lines.size())};
  }
  return {lines.size(), lines.size()};
}

// Whether the entry text of `line` runs `command` (the command as a whole word).
bool runs(const std::string& line, const std::string& command) {
  std::size_t at = line.find(command);
  while (at != std::string::npos) {
    std::size_t after = at + command.size();
    bool wordStart = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == ':';
    bool wordEnd = after == line.size() || line[after] == ' ' || line[after] == '\t' || line[after] == '\\' ||
                   line[after] == '\n';
    if (wordStart && wordEnd) return true;
    at = line.find(command, at + 1);
  }
  return false;
}

// The places in the programs resource of the entries running `command`,
// first to last. Each entry is a line of its own (XScreenSaver writes them so).
std::vector<int> placesOf(const std::vector<std::string>& lines, const std::string& command) {
  const auto [first, end] = programsResource(lines);
  std::vector<int> places;
  int place = 0;
  for (std::size_t i = first; i < end; ++i) {
    std::string value = i == first ? lines[i].substr(std::string("programs:").size()) : lines[i];
    if (value.find_first_not_of(" \t\\\r\n") == std::string::npos) continue;  // no entry on this line
    if (runs(value, command)) places.push_back(place);
    ++place;
  }
  return places;
}

// "selected:" names the display mode a user chose by its place in the list:
// places from `from` on move by `by` when an entry comes or goes before them.
void moveSelected(std::vector<std::string>& lines, int from, int by) {
  for (auto& line : lines) {
    if (!line.starts_with("selected:")) continue;
    const std::size_t digits = line.find_first_not_of(" \t", 9);
    if (digits == std::string::npos) continue;
    // A value that is no whole number of an int's range is not a place
    // XScreenSaver can select: it stays as it is.
    int place = 0;
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(line.data() + digits, last, place);
    if (error != std::errc() || std::string_view(end, last).find_first_not_of(" \t\r\n") != std::string::npos) continue;
    if (place < from) continue;
    line = line.substr(0, digits) + std::to_string(place + by) + line.substr(static_cast<std::size_t>(end - line.data()));
  }
}

// The value of the resource line `name:` (trimmed); none: nullopt.
std::optional<std::string> valueOf(const std::vector<std::string>& lines, std::string_view name) {
  for (const auto& line : lines) {
    if (!line.starts_with(name) || line.size() == name.size() || line[name.size()] != ':') continue;
    const std::size_t from = line.find_first_not_of(" \t", name.size() + 1);
    const std::size_t to = line.find_last_not_of(" \t\r\n");
    return from == std::string::npos || to < from ? std::string() : line.substr(from, to - from + 1);
  }
  return std::nullopt;
}

// `lines` with the resource `name` set to `value`: its line replaced, or
// added at the end.
void setValue(std::vector<std::string>& lines, std::string_view name, const std::string& value) {
  const std::string line = std::string(name) + ":" + (name.size() < 7 ? "\t\t" : "\t") + value + "\n";
  for (auto& existing : lines) {
    if (existing.starts_with(name) && existing.size() > name.size() && existing[name.size()] == ':') {
      existing = line;
      return;
    }
  }
  if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
  lines.push_back(line);
}

}  // namespace

DisplayMode DisplayModeOf(const std::string& resources) {
  const auto lines = splitLines(resources);
  DisplayMode shown;
  if (const auto mode = valueOf(lines, "mode"); mode && !mode->empty()) shown.mode = *mode;
  if (const auto selected = valueOf(lines, "selected")) {
    int place = 0;
    const auto [end, error] = std::from_chars(selected->data(), selected->data() + selected->size(), place);
    if (error == std::errc() && end == selected->data() + selected->size()) shown.selected = place;
  }
  return shown;
}

bool ShowsOnly(const std::string& resources, const std::string& command) {
  const DisplayMode shown = DisplayModeOf(resources);
  const std::vector<int> places = placesOf(splitLines(resources), command);
  return shown.mode == "one" && !places.empty() && shown.selected == places.front();
}

std::string SelectOnly(const std::string& resources, const std::string& command) {
  const std::vector<int> places = placesOf(splitLines(resources), command);
  if (places.empty()) return resources;
  return WithDisplayMode(resources, {"one", places.front()});
}

std::string WithDisplayMode(const std::string& resources, const DisplayMode& mode) {
  auto lines = splitLines(resources);
  setValue(lines, "mode", mode.mode);
  setValue(lines, "selected", std::to_string(mode.selected));
  return join(lines);
}

std::string ProgramLine(const std::string& label, const std::string& command) {
  std::string clean;
  for (char c : label) {
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) clean += c;
  }
  return "  \"" + clean + "\"  " + command + "\t\t\t\t    \\n\\\n";
}

bool HasProgram(const std::string& resources, const std::string& command) {
  const auto lines = splitLines(resources);
  const auto [first, end] = programsResource(lines);
  for (std::size_t i = first; i < end; ++i) {
    if (runs(lines[i], command)) return true;
  }
  return false;
}

std::string AddProgram(const std::string& resources, const std::string& line, const std::string& command) {
  if (HasProgram(resources, command)) return resources;
  auto lines = splitLines(resources);
  if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
  const auto [first, end] = programsResource(lines);
  if (first == lines.size()) {
    lines.push_back("programs:\t\t\t\t\t\t\t\t      \\\n");
    lines.push_back(line);
    lines.push_back("\n");
    return join(lines);
  }
  if (!continues(lines[first])) {
    // A one-line resource: its value goes to a line of its own, after ours.
    std::string value = lines[first].substr(std::string("programs:").size());
    lines[first] = "programs:\t\t\t\t\t\t\t\t      \\\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first) + 1, "\t\t" + value);
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first) + 1, line);
  moveSelected(lines, 0, 1);  // the user's choice stays the same display mode
  return join(lines);
}

std::string RemoveProgram(const std::string& resources, const std::string& command) {
  auto lines = splitLines(resources);
  const std::vector<int> places = placesOf(lines, command);
  for (auto place = places.rbegin(); place != places.rend(); ++place) moveSelected(lines, *place + 1, -1);
  auto [first, end] = programsResource(lines);
  for (std::size_t i = end; i-- > first + 1;) {
    if (!runs(lines[i], command)) continue;
    // The last line of the resource ends it: the line before then must too.
    if (!continues(lines[i]) && i - 1 > first && continues(lines[i - 1])) {
      std::string& before = lines[i - 1];
      before.erase(before.find_last_not_of("\r\n"), 1);
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return join(lines);
}

std::string ShellWord(const std::string& path) {
  bool plain = !path.empty();
  for (char c : path) {
    bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    plain = plain && safe;
  }
  if (plain) return path;
  std::string word = "'";
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace lumagrove::lumapack
