// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "package/stored_file.h"

namespace lumagrove {
namespace {

// The folder's path, kept in a plain buffer so that a signal handler can use it.
char gFolder[4096];
// Set only once gFolder holds the whole path, and not reset after a removal, so a later
// RemoveTempFolder just finds nothing left to open.
volatile sig_atomic_t gFolderMade = 0;

// Async-signal-safe: only open, getdents64, unlinkat, close and rmdir. The
// folder is flat (fixed names, no sub-folders).
void removeFlatFolder(const char* path) {
  // O_NOFOLLOW refuses a symbolic link at this path, so the files of the folder it points to are
  // not deleted.
  int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dir >= 0) {
    alignas(8) char buffer[4096];
    for (;;) {
      // Zero marks the end of the listing and a negative result an error; both end the loop, and
      // the rmdir below is still tried.
      long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        auto* entry = reinterpret_cast<struct dirent64*>(buffer + at);
        const char* name = entry->d_name;
        // Matches only "." and ".."; a hidden file such as ".a" is still deleted.
        bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
        if (!dots) ::unlinkat(dir, name, 0);
        at += entry->d_reclen;
      }
    }
    ::close(dir);
  }
  ::rmdir(path);
}

// Cleans up, then lets the signal end the process in the default way, so the parent sees a death
// by that signal. The signal is blocked while its handler runs, so the raised one takes effect on
// return.
void onTerminatingSignal(int signal) {
  RemoveTempFolder();
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

void installCleanup() {
  std::atexit(RemoveTempFolder);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    // Keep a handler someone installed on purpose; replace only the default.
    struct sigaction previous {};
    // A signal that is being ignored stays ignored too, such as SIGHUP under nohup.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
      ::sigaction(signal, &action, nullptr);
    }
  }
}

std::string makeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (base && *base) ? base : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += "lumagrove-XXXXXX";
  // Checked before mkdtemp, so a folder whose path gFolder cannot hold is not created.
  if (pattern.size() + 1 >= sizeof gFolder) {
    throw std::system_error(ENAMETOOLONG, std::generic_category(), "temporary folder");
  }
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder in " + pattern);
  }
  // Path and flag are in place before installCleanup, so the handlers cannot meet a half-copied
  // path. gFolder has no final '/', unlike the returned string.
  std::memcpy(gFolder, pattern.c_str(), pattern.size() + 1);
  gFolderMade = 1;
  installCleanup();
  return pattern + '/';
}

}  // namespace

namespace {
std::string& folderPath() {
  static std::string path;
  return path;
}
}  // namespace

const std::string& TempFolder() {
  // When makeFolder throws, the path stays empty and the next call tries again.
  if (folderPath().empty()) folderPath() = makeFolder();
  return folderPath();
}

const std::string& MadeTempFolder() { return folderPath(); }

void RemoveTempFolder() {
  if (gFolderMade) removeFlatFolder(gFolder);
}

std::string tempFileName(std::string_view base, std::string_view extension) {
  // Tested before TempFolder(), so a refused extension does not cause the folder to be made.
  if (!isSafeExtension(extension)) return {};
  return TempFolder() + std::string(base) + std::string(extension);
}

}  // namespace lumagrove
