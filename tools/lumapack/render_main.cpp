// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack-render: the commands of lumapack that draw (effect, render),
// started by lumapack with its own arguments.
#include <iostream>

#include "commands.h"
#include "drawing_commands.h"

int main(int argc, char** argv) {
  using namespace lumagrove::lumapack;
  return run(Arguments(argv + 1, argv + argc), std::cout, std::cerr, InProcessDrawingCommands());
}
