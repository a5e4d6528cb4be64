// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/helper_protocol.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace lumagrove::flash_protocol {
namespace {

// The words of `line` split at single spaces, the last one taking the rest
// of the line once `count` words are there.
std::vector<std::string_view> words(std::string_view line, std::size_t count) {
  std::vector<std::string_view> out;
  // Stops one word early so the last keeps its spaces: with a count of 6, "play 640 480 1 #ffffff
  // /a b.swf" ends in "/a b.swf".
  while (out.size() + 1 < count) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) break;
    out.push_back(line.substr(0, space));
    line.remove_prefix(space + 1);
  }
  // Added even when empty, so the result has at least one word and callers may read the first
  // unchecked.
  out.push_back(line);
  return out;
}

// The whole text must be the number: "12x", an empty text and a value out of range for the type
// all give nothing.
template <typename Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (char c : text.substr(1)) {
    // The cast matters: isxdigit is undefined for negative values, which a plain char may hold.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

// The path goes last because ParseCommand takes the rest of the line for it, spaces included.
std::string FormatPlay(const Play& play) {
  return "play " + std::to_string(play.width) + " " + std::to_string(play.height) + " " + (play.input ? "1" : "0") +
         " " + play.under + " " + play.path + "\n";
}

std::optional<Command> ParseCommand(std::string_view line) {
  line = withoutLineEnd(line);
  if (line == "stop") return Stop{};
  if (line == "quit") return Quit{};
  const auto w = words(line, 6);
  if (w.size() != 6 || w[0] != "play") return std::nullopt;
  const auto width = number<int>(w[1]), height = number<int>(w[2]);
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  // The path can be empty although six words were found: a line ending in a space after the colour
  // gives an empty last word.
  if ((w[3] != "0" && w[3] != "1") || !isColour(w[4]) || w[5].empty()) return std::nullopt;
  return Play{*width, *height, w[3] == "1", std::string(w[4]), std::string(w[5])};
}

std::optional<Report> ParseReport(std::string_view line) {
  line = withoutLineEnd(line);
  if (line == "ready") return Ready{};
  if (line == "playing") return Playing{};
  if (line == "stopped") return Stopped{};
  // The space is part of the match, so a bare "error" is no report, while "error " gives an empty
  // text.
  if (line.starts_with("error ")) return Error{std::string(line.substr(6))};
  // Four is the length of a metadata line. A frame line must give exactly three, so "frame 3 120"
  // is read and "frame 3 120 x" is refused.
  const auto w = words(line, 4);
  if (w[0] == "frame" && w.size() == 3) {
    const auto current = number<int>(w[1]), total = number<int>(w[2]);
    if (current && total) return Frame{*current, *total};
  }
  if (w[0] == "metadata" && w.size() == 4 && (w[3] == "0" || w[3] == "1")) {
    const auto frames = number<int>(w[1]);
    // The rate may have a fraction, such as 29.97; the frame count may not.
    const auto rate = number<double>(w[2]);
    if (frames && rate) return Metadata{*frames, *rate, w[3] == "1"};
  }
  return std::nullopt;
}

}  // namespace lumagrove::flash_protocol
