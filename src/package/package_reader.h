// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the package appended to a program file, in the order the engine's
// start-up needs it: trailer, string block, item/mask/entry-sound records,
// melody records. The caller performs its own steps between the stages.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "package/byte_source.h"
#include "package/package.h"

namespace lumagrove {

// Any reason the package cannot be read: too short, wrong magic, a count or
// size that the file does not hold. Opening the file is not such a failure.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file holds no package at all (no trailer): the bare engine, or a file
// that is no screen saver.
class NoPackageError : public PackageError {
 public:
  using PackageError::PackageError;
};

class PackageReader {
 public:
  // Reads into `into`, which the caller owns.
  PackageReader(const ByteSource& source, Package& into) : source_(source), package_(into) {}

  // The directory and the magic; notes the file size in the directory.
  void readTrailer();
  // The 18 length-prefixed strings after section 10, and the package's UTF-8
  // texts where it has them: a damaged block is noted in the package
  // (`utf8TextsDamage`) and left out, the stored Windows-1252 texts then read.
  void readStrings();
  // `ItemCount` item records, `MaskCount` mask records, `EntrySoundCount`
  // entry-sound records, each from the start of its section; the items with
  // their UTF-8 captions.
  void readItemMaskAndSoundRecords();
  // `MelodyCount` melody records from the start of the melody section.
  void readMelodyRecords();

  Package& package() { return package_; }

 private:
  std::vector<uint8_t> read(int64_t offset, int64_t length, const char* what) const;
  void readUtf8Texts();
  template <class Record>
  std::vector<Record> readRecords(Section section, int32_t count, int recordSize,
                                  Record (*decode)(std::span<const uint8_t>), const char* what) const;

  const ByteSource& source_;
  Package& package_;
  std::map<int32_t, std::string> utf8Captions_;  // until the items are read
};

// Every stage in order; records only outside configuration mode.
Package readPackage(const ByteSource& source, bool configurationMode = false);

}  // namespace lumagrove
