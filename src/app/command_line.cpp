#include "app/command_line.h"

#include <string_view>

namespace lumagrove {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  constexpr std::string_view kOption = "--package";
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (argument == kOption) {
      if (i + 1 == arguments.size()) throw CommandLineError("--package needs a file name");
      line.packageFile = arguments[++i];
    } else if (argument == "--presentation") {
      line.presentation = true;
    } else if (argument.starts_with("--package=")) {
      line.packageFile = argument.substr(kOption.size() + 1);
    } else {
      line.hostArguments.emplace_back(argument);
    }
  }
  if (line.packageFile.empty()) throw CommandLineError("--package needs a file name");
  return line;
}

}  // namespace lumagrove
