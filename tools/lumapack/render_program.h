// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that draw, handed to the program that draws,
// `lumapack-render`: the program installed beside this one (in a build
// folder), else the one in the package's libexec folder. It replaces this
// process, so its output and exit status are the command's.
#pragma once

#include <filesystem>

#include "commands.h"

namespace lumagrove::lumapack {

const DrawingCommands& RenderProgramCommands();

// lumapack-render: where the package installed it, else where this build
// put it; never beside this program, on PATH or in the current folder.
std::filesystem::path RenderProgram();

}  // namespace lumagrove::lumapack
