// SPDX-License-Identifier: GPL-3.0-or-later
// Extracts one item of a package the way the engine does; timed from outside
// by extract_vs_peers.sh.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/stored_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: extract_one PROGRAM ITEM TARGET\n");
    return 2;
  }
  lumagrove::FileSource source(argv[1]);
  lumagrove::Package package = lumagrove::readPackage(source);
  const auto& item = package.items.at(std::strtoul(argv[2], nullptr, 10));
  return lumagrove::extractStoredFile(argv[1], argv[3], lumagrove::storedFileOf(package, item)) ? 0 : 1;
}
