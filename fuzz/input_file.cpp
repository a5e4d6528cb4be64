// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace lumagrove::fuzz {
namespace {

std::string makePrivateFolder() {
  std::string parent = "/dev/shm";
  if (::access(parent.c_str(), W_OK) != 0) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land in the file system's root.
    parent = tmp && *tmp ? tmp : "/tmp";
  }
  // mkdtemp replaces the six X's in place, so afterwards the string holds the folder's real name.
  std::string pattern = parent + "/lumagrove-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under " + parent);
  return pattern;
}

// The folder lives as long as the process and goes with it on a normal exit.
class PrivateFolder {
 public:
  PrivateFolder() : path_(makePrivateFolder()) {}
  ~PrivateFolder() {
    // With an error code remove_all reports failure without throwing, which in a destructor would
    // end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would remove the folder while the other object still hands out its path.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& folder() {
  static const PrivateFolder made;
  return made.path();
}

}  // namespace

std::string WriteInputFile(const uint8_t* data, std::size_t size, std::string_view extension) {
  // The name depends on the extension alone, so the next input with the same extension overwrites
  // this one.
  std::string path = folder() + "/input" + std::string(extension);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  bool written = std::fwrite(data, 1, size, file) == size;
  // fclose comes first in the test: it runs even after a short write, and flushing buffered bytes
  // can itself fail.
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
  return path;
}

void StartOffscreenGui() {
  // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "fuzzer";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication application(argc, argv);
}

}  // namespace lumagrove::fuzz
