// SPDX-License-Identifier: GPL-3.0-or-later
// The line protocol between the show and its Flash helper (lumaflash), one
// line each way, written and read here by both sides:
//   show to helper:  play WIDTH HEIGHT INPUT #RRGGBB PATH | stop | quit
//                    (INPUT 1: the movie takes input; #RRGGBB: the colour
//                    under its panel; PATH: the rest of the line)
//   helper to show:  ready | playing | stopped | metadata FRAMES RATE AS3 |
//                    frame CURRENT TOTAL | error TEXT
//                    (stopped: the stopped movie has gone from the window)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumagrove::flash_protocol {

struct Play {
  int width = 0, height = 0;
  bool input = false;
  std::string under;  // "#rrggbb"
  std::string path;
  friend bool operator==(const Play&, const Play&) = default;
};
struct Stop {
  friend bool operator==(const Stop&, const Stop&) = default;
};
struct Quit {
  friend bool operator==(const Quit&, const Quit&) = default;
};
using Command = std::variant<Play, Stop, Quit>;

// The line of `play`, with its line break.
std::string FormatPlay(const Play& play);
// Nothing for a line that is no command of the protocol.
std::optional<Command> ParseCommand(std::string_view line);

struct Ready {
  friend bool operator==(const Ready&, const Ready&) = default;
};
struct Playing {
  friend bool operator==(const Playing&, const Playing&) = default;
};
struct Stopped {
  friend bool operator==(const Stopped&, const Stopped&) = default;
};
struct Metadata {
  int frames = 0;
  double rate = 0;
  bool actionScript3 = false;
  friend bool operator==(const Metadata&, const Metadata&) = default;
};
struct Frame {
  int current = 0, total = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};
struct Error {
  std::string text;
  friend bool operator==(const Error&, const Error&) = default;
};
using Report = std::variant<Ready, Playing, Stopped, Metadata, Frame, Error>;

// Nothing for a line that is no report of the protocol.
std::optional<Report> ParseReport(std::string_view line);

}  // namespace lumagrove::flash_protocol
