// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <string_view>

namespace lumagrove {

// Sorts the program's arguments in one left-to-right pass: its own options fill fields of
// CommandLine, and whatever it does not recognise goes to hostArguments in order, for the
// host-mode parser to judge.
const char* const kEngineUsage =
    "usage: lumasaver [--package FILE] [--presentation] [/s | /c | /p ID | /a | -window-id ID | -root]\n"
    "       lumasaver --help | --version\n"
    "  /s             show full screen (a presentation when the file's name ends in .exe)\n"
    "  /c             open the configuration panel (also with no switch or one it does not know)\n"
    "  /p ID          preview inside the X window ID\n"
    "  /a             say where the password is set (the desktop's screen locker)\n"
    "  -window-id ID, -root   run as an XScreenSaver display mode (also from XSCREENSAVER_WINDOW)\n"
    "  --package FILE read the package from FILE instead of this program's own file\n"
    "  --presentation run as a stand-alone presentation\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  constexpr std::string_view kOption = "--package";
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (argument == kOption) {
      if (i + 1 == arguments.size()) throw CommandLineError("--package needs a file name");
      // The increment also skips the file name, so it is taken whatever it looks like: "--package
      // --help" reads a file called "--help".
      line.packageFile = arguments[++i];
    } else if (argument == "--presentation") {
      line.presentation = true;
    } else if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument.starts_with("--package=")) {
      // The extra 1 covers the "=": for "--package=a.pkg" ten characters are dropped, leaving
      // "a.pkg".
      line.packageFile = argument.substr(kOption.size() + 1);
    } else {
      line.hostArguments.emplace_back(argument);
    }
  }
  // The default is not empty, so this catches "--package=" and an empty argument after
  // "--package".
  if (line.packageFile.empty()) throw CommandLineError("--package needs a file name");
  return line;
}

}  // namespace lumagrove
