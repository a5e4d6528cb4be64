// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package.h"

#include <stdexcept>

namespace lumagrove {

// Turns the package's sections and file records into locations of stored files, each start built
// on packageStart().
int64_t Package::sectionStart(int section) const {
  int64_t start = packageStart();
  // Sections lie back to back, numbered from 1: section 3 starts after the sizes of 1 and 2, and
  // section 1 adds nothing.
  for (int k = 1; k < section; ++k) start += sectionSize(directory, static_cast<Section>(k));
  return start;
}

StoredFileLocation storedFileOf(const Package& package, const StoredFileHeader& record) {
  return {record.StoredSize > 0, record.UnpackedSize, record.StoredSize,
          package.packageStart() + record.DataOffset};
}

// A melody's DataOffset counts from the start of the melody section, not from the package start as
// a StoredFileHeader's does.
StoredFileLocation storedFileOf(const Package& package, const MelodyRecord& record) {
  return {record.StoredSize > 0, record.UnpackedSize, record.StoredSize,
          package.sectionStart(Section::MelodySection) + record.DataOffset};
}

StoredFileLocation sectionFile(const Package& package, Section section) {
  const auto& d = package.directory;
  int64_t start = package.sectionStart(section);
  int64_t size = sectionSize(d, section);
  switch (section) {
    case Section::FlashControl:
    case Section::PreviewImage:
    // Stored as is, so both sizes are the same; the sections below take their unpacked size from
    // the directory.
    case Section::BannerImage: return {false, size, size, start};
    case Section::ExitBanner: return {true, d.ExitBannerUnpackedSize, size, start};
    case Section::Logo: return {true, d.LogoUnpackedSize, size, start};
    case Section::Background: return {true, d.BackgroundUnpackedSize, size, start};
    default: throw std::invalid_argument("this section holds records, not one stored file");
  }
}

}  // namespace lumagrove
