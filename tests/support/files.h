// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for tests that work on real files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "package/package_writer.h"

namespace lumagrove::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void writeText(const std::filesystem::path& path, const std::string& text);

// `count` bytes that do not repeat with a short period, so that a chunk copied
// to the wrong place shows.
std::vector<uint8_t> patternBytes(std::size_t count, uint32_t seed = 1);
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& bytes);

// A stand-in program followed by the package of `plan`; returns its path.
std::filesystem::path writeProgramWithPackage(const std::filesystem::path& path, const PackagePlan& plan,
                                              const std::string& program = "#!engine stand-in\n");

}  // namespace lumagrove::testing
