// SPDX-License-Identifier: GPL-3.0-or-later
#include "process.h"

#include <spawn.h>
#include <unistd.h>

// Starts a program with its standard output on a pipe and blocks, reading byte by byte, until a
// line break or end of file; the caller gets a process that nobody here waits for.
extern char** environ;

namespace lumagrove::testing {

Spawned spawnAndReadFirstLine(const std::vector<std::string>& arguments) {
  Spawned spawned;
  int out[2];
  if (::pipe(out) != 0) return spawned;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The parent's copy of the write end must be closed by now, or a program exiting without a line
  // break would never bring end of file.
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') spawned.firstLine += c;
  ::close(out[0]);
  return spawned;
}

}  // namespace lumagrove::testing
