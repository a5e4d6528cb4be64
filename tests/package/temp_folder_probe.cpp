// SPDX-License-Identifier: GPL-3.0-or-later
// Makes this run's temporary folder, puts a file in it, prints the folder's
// path and then ends as the first argument says: "exit", or "wait" for a
// signal from outside.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "package/temp_folder.h"

int main(int argc, char** argv) {
  const std::string& folder = lumagrove::TempFolder();
  std::ofstream(folder + "SSIMG.jpg") << "picture";
  std::printf("%s\n", folder.c_str());
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "wait") == 0) {
    for (;;) pause();
  }
  return 0;
}
