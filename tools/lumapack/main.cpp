// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack: builds, inspects and unpacks packaged screen savers; the
// commands that draw run in lumapack-render.
#include <iostream>

#include "commands.h"
#include "render_program.h"

int main(int argc, char** argv) {
  using namespace lumagrove::lumapack;
  return run(Arguments(argv + 1, argv + argc), std::cout, std::cerr, RenderProgramCommands());
}
