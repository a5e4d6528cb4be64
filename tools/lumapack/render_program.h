// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that draw, handed to the program that draws,
// `lumapack-render`: the program installed beside this one (in a build
// folder), else the one in the package's libexec folder. It replaces this
// process, so its output and exit status are the command's.
#pragma once

#include "commands.h"

namespace lumagrove::lumapack {

const DrawingCommands& RenderProgramCommands();

}  // namespace lumagrove::lumapack
