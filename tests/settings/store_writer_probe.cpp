// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to a settings store without pause until killed: each round writes
// "Round" and then the same number as "Copy", so a reader can tell a whole
// file from a torn one. usage: store_writer_probe FILE
#include <cstdio>
#include <string>

#include "settings/file_registry_store.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  lumagrove::FileRegistryStore store(argv[1]);
  auto key = store.openKey("Software\\Lumagrove\\Probe", true);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string filler(2000, 'x');  // a file large enough to take several writes
  for (int32_t round = 1;; ++round) {
    key->writeNumber("Round", round);
    key->writeString("Filler", filler + std::to_string(round));
    key->writeNumber("Copy", round);
  }
}
