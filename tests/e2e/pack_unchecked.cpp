// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a screen saver from a manifest as lumapack does, but without
// decoding its pictures first: the packages that the show must bear
// although lumapack would refuse to build them (pictures no reader takes),
// as another tool or a hand-made package may hold.
// usage: pack_unchecked MANIFEST.toml OUT ENGINE
#include <exception>
#include <iostream>

#include "manifest.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pack_unchecked MANIFEST.toml OUT ENGINE\n";
    return 2;
  }
  try {
    lumagrove::buildProgram(argv[3], lumagrove::lumapack::loadManifest(argv[1]), argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "pack_unchecked: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
