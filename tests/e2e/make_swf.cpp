// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a Flash movie for the tests: a stage of one colour for some frames,
// then another colour on its last frame, where it stops or loops round.
// usage: make_swf OUT WIDTH HEIGHT RATE FIRST_RGB FIRST_FRAMES LAST_RGB stop|loop [plain|zlib|lzma [as3]]
// (as3: marked as an ActionScript 3 movie; it holds no script, so it loops)
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "flash/swf_writer.h"

using namespace lumagrove;

int main(int argc, char** argv) {
  if (argc < 9) {
    std::cerr << "usage: make_swf OUT WIDTH HEIGHT RATE FIRST_RGB FIRST_FRAMES LAST_RGB stop|loop [plain|zlib|lzma [as3]]\n";
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const uint32_t first = std::stoul(argv[5], nullptr, 16), last = std::stoul(argv[7], nullptr, 16);
  const std::string compression = argc > 9 ? argv[9] : "";
  const bool actionScript3 = argc > 10 && std::string(argv[10]) == "as3";
  SwfWriter writer(8, width, height, std::atof(argv[4]));
  writer.fileAttributes(actionScript3);
  writer.background(first);
  writer.rectangle(first, 0, 0, width, height, 1);
  for (int frame = std::atoi(argv[6]); frame > 0; --frame) writer.showFrame();
  writer.rectangle(last, 0, 0, width, height, 2);
  if (std::string(argv[8]) == "stop" && !actionScript3) writer.actions(Avm1().stop());
  writer.showFrame();
  const auto bytes = writer.finish(compression == "zlib"   ? SwfCompression::Zlib
                                   : compression == "lzma" ? SwfCompression::Lzma
                                                           : SwfCompression::None);
  std::ofstream(argv[1], std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return 0;
}
