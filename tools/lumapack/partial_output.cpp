// SPDX-License-Identifier: GPL-3.0-or-later
#include "partial_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "package/temp_folder.h"

namespace lumagrove::lumapack {
namespace {

// The file being written, where a signal handler can read it.
char gPartialPath[4096];
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// One place for each entry of kSignals, in the same order.
struct sigaction gPrevious[3];

// Async-signal-safe: unlink, the temporary folder's own removal, raise.
void onSignal(int signal) {
  // An empty path means that there is no partial file to remove.
  if (gPartialPath[0]) ::unlink(gPartialPath);
  RemoveTempFolder();
  // With the default action back, the raised signal ends the process, and its parent sees a death
  // by signal.
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

void catchSignals() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

void restoreSignals() {
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

mode_t currentUmask() {
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

PartialOutput::PartialOutput(const std::filesystem::path& target) : target_(target) {
  // What the file could never replace is refused before any work is done.
  std::error_code error;
  if (std::filesystem::is_directory(target, error)) throw std::runtime_error("cannot write " + target.string() + ": it is a folder");
  // The same folder as the target, so that the rename stays within one file system.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".partial-XXXXXX")).string();
  // Leaves room for the final zero copied into gPartialPath below.
  if (pattern.size() >= sizeof gPartialPath) throw std::runtime_error("the output's name is too long");
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot write " + target.string() + ": " + std::strerror(errno));
  ::close(fd);
  path_ = pattern;
  std::memcpy(gPartialPath, path_.c_str(), path_.size() + 1);
  catchSignals();
}

PartialOutput::~PartialOutput() {
  restoreSignals();
  gPartialPath[0] = '\0';
  if (!committed_) ::unlink(path_.c_str());
}

// mkstemp creates the file with mode 0600, hence the chmod; a umask of 027 gives 0640.
void PartialOutput::commit() {
  ::chmod(path_.c_str(), 0644 & ~currentUmask());
  if (::rename(path_.c_str(), target_.c_str()) != 0) {
    throw std::runtime_error("cannot write " + target_.string() + ": " + std::strerror(errno));
  }
  // Set only after the rename has succeeded; otherwise the destructor removes the partial file.
  committed_ = true;
}

}  // namespace lumagrove::lumapack
