// SPDX-License-Identifier: GPL-3.0-or-later
// Positional reads of a package's file. The reader never loads the whole
// file: it asks for the ranges it needs, and every range is checked against
// the bytes really present.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumagrove {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t size() const = 0;
  // Fills `out` from `offset`. False when the range is not wholly inside the
  // source or the read fails.
  virtual bool readAt(int64_t offset, std::span<uint8_t> out) const = 0;
};

// A file opened for reading. Opening throws std::system_error.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  int64_t size() const override { return size_; }
  bool readAt(int64_t offset, std::span<uint8_t> out) const override;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Bytes held by the caller (fuzzing, tests).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool readAt(int64_t offset, std::span<uint8_t> out) const override;

 private:
  std::span<const uint8_t> bytes_;
};

// True when [offset, offset + length) lies inside [0, size).
bool rangeInside(int64_t offset, int64_t length, int64_t size);

}  // namespace lumagrove
