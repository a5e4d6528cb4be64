// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack run in this process as its command line would run it, with what
// it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "drawing_commands.h"

namespace lumagrove::lumapack {

struct RunResult {
  int status;
  std::string out;
  std::string errors;
};

inline RunResult runLumapack(const std::vector<std::string>& arguments) {
  std::ostringstream out, errors;
  int status = run(arguments, out, errors, InProcessDrawingCommands());
  return {status, out.str(), errors.str()};
}

}  // namespace lumagrove::lumapack
