// SPDX-License-Identifier: GPL-3.0-or-later
#include "render_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "base/helper_program.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// Returns only when the program cannot be started.
int runRenderProgram(const Arguments& args, std::ostream& out, std::ostream& errors) {
  const fs::path program = RenderProgram();
  // The array holds pointers into program and args, so both must stay alive and unchanged until
  // execv. The program's path comes first and a null pointer ends the list, as execv requires.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A successful execv discards this process's memory, and with it any text still held in the
  // stream buffers.
  out.flush();
  errors.flush();
  ::execv(program.c_str(), argv.data());
  throw std::runtime_error(args.at(0) + " needs " + program.string() + ", which cannot be started: " +
                           std::strerror(errno));
}

}  // namespace

fs::path RenderProgram() {
  return ChooseHelperProgram({LUMAGROVE_INSTALLED_RENDER_PROGRAM, LUMAGROVE_BUILT_RENDER_PROGRAM});
}

const DrawingCommands& RenderProgramCommands() {
  // Both drawing commands share one function, since the command's name travels as the first
  // argument and the started program picks by it.
  static const DrawingCommands commands{runRenderProgram, runRenderProgram};
  return commands;
}

}  // namespace lumagrove::lumapack
