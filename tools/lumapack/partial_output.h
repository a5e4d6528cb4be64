// SPDX-License-Identifier: GPL-3.0-or-later
// An output file written under a temporary name beside its target and
// renamed onto it only when complete: a failure, or SIGINT, SIGTERM or
// SIGHUP meanwhile, removes it and leaves the target as it was.
#pragma once

#include <filesystem>
#include <string>

namespace lumagrove::lumapack {

class PartialOutput {
 public:
  // Throws std::runtime_error when nothing can be written beside `target`.
  explicit PartialOutput(const std::filesystem::path& target);
  ~PartialOutput();
  PartialOutput(const PartialOutput&) = delete;
  PartialOutput& operator=(const PartialOutput&) = delete;

  const std::string& path() const { return path_; }
  // The file becomes the target (mode 0644 less the umask).
  void commit();

 private:
  std::filesystem::path target_;
  std::string path_;
  bool committed_ = false;
};

}  // namespace lumagrove::lumapack
