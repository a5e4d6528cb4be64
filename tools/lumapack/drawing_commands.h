// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that draw, run in this process: for the program that draws
// and for tests.
#pragma once

#include "commands.h"

namespace lumagrove::lumapack {

const DrawingCommands& InProcessDrawingCommands();

}  // namespace lumagrove::lumapack
