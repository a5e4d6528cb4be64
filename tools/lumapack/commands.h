// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's commands, callable from tests as from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumagrove::lumapack {

using Arguments = std::vector<std::string>;
using CommandFunction = int (*)(const Arguments& args, std::ostream& out, std::ostream& errors);

// The commands that draw, `effect` and `render`, which need Qt Gui and the
// media libraries; the others need neither, so that building, inspecting,
// extracting and installing work on a machine without them. `lumapack`
// hands the drawing commands to the program that draws (render_program.h);
// that program and the tests run them in their own process
// (drawing_commands.h).
struct DrawingCommands {
  CommandFunction effect;
  CommandFunction render;
};

// Runs `lumapack ARGUMENTS...`; returns the exit status.
int run(const Arguments& arguments, std::ostream& out, std::ostream& errors, const DrawingCommands& drawing);

}  // namespace lumagrove::lumapack
