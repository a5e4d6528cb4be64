// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/helper_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace lumagrove {
namespace {

// Picks a helper program by testing the owner and mode bits of each candidate file and of its
// folder, in the order given.
bool ownedSafely(const struct stat& info) {
  const bool owner = info.st_uid == ::geteuid() || info.st_uid == 0;
  // Mode 0755 passes, 0775 fails on the group's write bit.
  return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool NoOtherUserCanChange(const std::string& path) {
  struct stat file {}, folder {};
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || !ownedSafely(file)) return false;
  const std::string parent = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path, so the current directory is checked instead.
  return ::stat(parent.empty() ? "." : parent.c_str(), &folder) == 0 && ownedSafely(folder);
}

std::string ChooseHelperProgram(std::initializer_list<std::string> places) {
  for (const std::string& place : places) {
    if (NoOtherUserCanChange(place)) return place;
  }
  return places.size() > 0 ? *places.begin() : std::string();
}

}  // namespace lumagrove
