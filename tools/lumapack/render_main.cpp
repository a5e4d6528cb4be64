// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack-render: the commands of lumapack that draw (effect, render),
// started by lumapack with its own arguments; and the decoding of a build's
// pictures (picture_decoder.h).
#include <iostream>

#include "commands.h"
#include "drawing_commands.h"
#include "picture_decoding.h"

int main(int argc, char** argv) {
  using namespace lumagrove::lumapack;
  if (argc == 2 && argv[1] == kDecodePicturesOption) return AnswerDecodeRequest(std::cin, std::cout);
  return run(Arguments(argv + 1, argv + argc), std::cout, std::cerr, InProcessDrawingCommands());
}
