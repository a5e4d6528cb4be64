// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumagrove::testing {

// Gives tests a folder of their own and whole-file reads and writes that throw on failure, so a
// broken setup stops the test instead of confusing its result. The text functions go through the
// byte ones, and writeProgramWithPackage builds on writeText. mkdtemp replaces the X's in
// `pattern` itself, so path_ is set only after it succeeds.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumagrove-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // Stream buffer iterators take the bytes as they are, without skipping whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::filesystem::path& path) {
  auto bytes = readBytes(path);
  return {bytes.begin(), bytes.end()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> patternBytes(std::size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (auto& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat quickly. The same count
    // and seed give the same bytes each time.
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& bytes) {
  // compress2 takes the room available in `size` and leaves the length really used there, hence
  // the resize afterwards.
  uLongf size = compressBound(bytes.size());
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), bytes.size(), 6) != Z_OK) throw std::runtime_error("compress2");
  out.resize(size);
  return out;
}

std::filesystem::path writeProgramWithPackage(const std::filesystem::path& path, const PackagePlan& plan,
                                              const std::string& program) {
  writeText(path, program);
  // Opened after writeText has closed the file, and in append mode, so the package lands behind
  // the program.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  try {
    appendPackage(fd, plan);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return path;
}

}  // namespace lumagrove::testing
