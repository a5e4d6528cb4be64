// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a package: the inverse of the reader, used by the builder and by
// tests that need packages of a particular shape.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "package/package_format.h"
#include "package/utf8_texts.h"

namespace lumagrove {

// The content of one stored file: a file on disk or bytes held here.
struct StoredInput {
  std::variant<std::filesystem::path, std::vector<uint8_t>> content;
  bool compress = true;  // ignored for the sections that are always raw or always zlib
};

struct PackagePlan {
  // Counts, section sizes and `PackageSize` are filled in by the writer;
  // every other field is written as given.
  PackageDirectory directory;
  std::array<std::string, kStringCount> strings;  // 8-bit text as stored
  // The same texts in UTF-8, where given; the items' captions come from
  // their records' `CaptionUtf8`.
  std::optional<Utf8Texts> utf8Texts;

  std::optional<StoredInput> flashControl;  // section 1, raw
  std::optional<StoredInput> preview;       // section 2, raw
  std::optional<StoredInput> configBanner;  // section 3, raw
  std::optional<StoredInput> exitBanner;    // section 4, zlib
  std::optional<StoredInput> logo;          // section 5, zlib
  std::optional<StoredInput> background;    // section 9, zlib

  // The records' stored-file headers are filled in by the writer.
  std::vector<std::pair<ItemRecord, StoredInput>> items;
  std::vector<std::pair<MaskRecord, StoredInput>> masks;
  std::vector<std::pair<EntrySoundRecord, StoredInput>> entrySounds;
  std::vector<std::pair<MelodyRecord, StoredInput>> melodies;
};

class PackageWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends the package to `fd` at its current end. An empty stored file is
// always compressed: a raw one of size 0 would read as "up to the end of the
// file". Throws PackageWriteError (also for a package over 2 GiB) and
// FieldError (a value that does not fit its field).
void appendPackage(int fd, const PackagePlan& plan);

// Copies `engine` to `output` and appends the package. The result appears
// under `output` only when complete, with the executable bits set.
void buildProgram(const std::filesystem::path& engine, const PackagePlan& plan,
                  const std::filesystem::path& output);

}  // namespace lumagrove
