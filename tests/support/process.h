// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a helper program from a test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumagrove::testing {

struct Spawned {
  pid_t pid = -1;
  std::string firstLine;  // what the program printed first, without the line break
};

// Starts `arguments` (the first is the program's path) and waits until it has
// printed its first line.
Spawned spawnAndReadFirstLine(const std::vector<std::string>& arguments);

}  // namespace lumagrove::testing
