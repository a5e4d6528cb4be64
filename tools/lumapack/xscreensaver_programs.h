// SPDX-License-Identifier: GPL-3.0-or-later
// The "programs:" resource of XScreenSaver's ~/.xscreensaver: the display
// modes its settings offer. One entry per line of the resource's value, each
// line but the last ending in "\n\"; entries may carry a label in double
// quotes. Entries are added as a line of their own right after the
// "programs:" line and removed by their command; every other byte of the
// file stays as it was.
#pragma once

#include <string>

namespace lumagrove::lumapack {

// The line XScreenSaver's settings show as `label` and run as `command`.
std::string ProgramLine(const std::string& label, const std::string& command);

// `resources` with `line` added to its programs (a programs resource is made
// when there is none); unchanged when an entry already runs `command`.
std::string AddProgram(const std::string& resources, const std::string& line, const std::string& command);

// `resources` without the entries that run `command`.
std::string RemoveProgram(const std::string& resources, const std::string& command);

bool HasProgram(const std::string& resources, const std::string& command);

// What XScreenSaver runs when it blanks: its "mode:" ("random" when the file
// names none) and, in mode "one", the "selected:" place in the programs list
// (-1 when none is named).
struct DisplayMode {
  std::string mode = "random";
  int selected = -1;
};
DisplayMode DisplayModeOf(const std::string& resources);
// Whether XScreenSaver shows only the entry that runs `command`.
bool ShowsOnly(const std::string& resources, const std::string& command);
// `resources` in mode "one" with the entry that runs `command` selected.
std::string SelectOnly(const std::string& resources, const std::string& command);
// `resources` with its "mode:" and "selected:" set to `mode`'s.
std::string WithDisplayMode(const std::string& resources, const DisplayMode& mode);

// `path` as a shell word: as it is when it needs no quoting, else in single quotes.
std::string ShellWord(const std::string& path);

}  // namespace lumagrove::lumapack
