// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's command line: the host's switches plus our --package FILE and
// --presentation.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumagrove {

struct CommandLine {
  // The file whose appended package is read; the program's own file by default.
  std::string packageFile = "/proc/self/exe";
  // Run as a stand-alone presentation, as a program file named *.exe does.
  bool presentation = false;
  // --help and --version: print and end, nothing else.
  bool help = false;
  bool version = false;
  // Everything else, in order, for the host-mode switches.
  std::vector<std::string> hostArguments;
};

// What --help prints; the first line follows a usage error.
extern const char* const kEngineUsage;

class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Accepts "--package FILE", "--package=FILE", "--presentation", "--help" and
// "--version" anywhere.
// Throws CommandLineError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace lumagrove
