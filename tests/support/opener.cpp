// SPDX-License-Identifier: GPL-3.0-or-later
#include "opener.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace lumagrove::testing {

// Catches what the program under test opens by putting a script named xdg-open first in PATH,
// which appends its argument to a log. openedBy() then runs an action and reads the new lines of
// that log. PATH belongs to the whole process, so the change reaches everything started while this
// object lives, and the destructor puts the old value back.
RecordingOpener::RecordingOpener() {
  const auto script = dir_ / "xdg-open";
  writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"" + (dir_ / "opened.log").string() + "\"\n");
  // Without the execute permission the search through PATH would pass the script over.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  if (const char* path = std::getenv("PATH")) oldPath_ = path;
  setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
}

RecordingOpener::~RecordingOpener() { setenv("PATH", oldPath_.c_str(), 1); }

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& log) {
  std::vector<std::string> lines;
  // A log not yet created reads as no lines.
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> RecordingOpener::openedBy(const std::function<void()>& action, std::size_t expected,
                                                   const std::function<void(const std::string&)>& openSentinel) {
  // Numbered afresh each call, so an earlier call's sentinel cannot end this wait.
  const std::string sentinel = "https://sentinel.invalid/" + std::to_string(++sentinels_);
  const auto log = dir_ / "opened.log";
  const std::size_t before = linesOf(log).size();
  action();
  openSentinel(sentinel);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<std::string> lines;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines = linesOf(log);
  } while ((lines.size() < before + expected + 1 || std::find(lines.begin(), lines.end(), sentinel) == lines.end()) &&
           std::chrono::steady_clock::now() < deadline);
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())));
  std::erase(lines, sentinel);
  return lines;
}

}  // namespace lumagrove::testing
