// SPDX-License-Identifier: GPL-3.0-or-later
// A package as the engine holds it for the whole run, and where each of its
// stored files lies in the program file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "package/package_format.h"
#include "package/package_text.h"

namespace lumagrove {

struct Package {
  PackageDirectory directory;
  std::array<PackageText, kStringCount> strings;
  std::vector<ItemRecord> items;
  std::vector<MaskRecord> masks;
  std::vector<EntrySoundRecord> entrySounds;
  std::vector<MelodyRecord> melodies;
  // Why the package's UTF-8 texts were left out; empty when they were read
  // or it has none.
  std::string utf8TextsDamage;

  int64_t packageStart() const { return directory.FileSize - directory.PackageSize; }
  // Package start plus the sizes of the sections before it; section 11 is the
  // string block.
  int64_t sectionStart(int section) const;
  int64_t sectionStart(Section section) const { return sectionStart(static_cast<int>(section)); }
  const PackageText& string(PackageString which) const { return strings[which]; }
};

// The arguments of an extraction: where the stored bytes are and how to copy them.
struct StoredFileLocation {
  bool compressed = false;
  int64_t unpackedSize = 0;
  int64_t storedSize = 0;
  int64_t offset = 0;
};

// Items, masks and entry sounds count from the package start.
StoredFileLocation storedFileOf(const Package& package, const StoredFileHeader& record);
// Melodies count from the start of the melody section.
StoredFileLocation storedFileOf(const Package& package, const MelodyRecord& record);
// The preview and banner bitmaps (raw) and the background, logo and exit
// banner (always compressed); other sections hold no single file.
StoredFileLocation sectionFile(const Package& package, Section section);

}  // namespace lumagrove
