// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/run_and_wait.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace lumagrove {
namespace {

// Starts the program found on PATH, without a shell; 0 or the reason it
// could not be started.
int spawn(const std::vector<std::string>& arguments, pid_t& pid) {
  if (arguments.empty()) return ENOENT;
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int RunAndWait(const std::vector<std::string>& arguments, int& startError) {
  pid_t pid = -1;
  startError = spawn(arguments, pid);
  return startError == 0 ? waitFor(pid) : -1;
}

int RunAndWait(const std::vector<std::string>& arguments) {
  int startError = 0;
  return RunAndWait(arguments, startError);
}

bool RunDetached(const std::vector<std::string>& arguments) {
  pid_t pid = -1;
  if (spawn(arguments, pid) != 0) return false;
  try {
    std::thread([pid] { waitFor(pid); }).detach();
  } catch (const std::system_error&) {
    // No thread for the wait: the finished program stays a zombie until we end.
  }
  return true;
}

}  // namespace lumagrove
