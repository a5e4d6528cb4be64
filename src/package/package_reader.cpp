// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package_reader.h"

#include <algorithm>

#include "package/large_block.h"
#include "package/package_layout.h"
#include "package/utf8_texts.h"

namespace lumagrove {

// Loads the package in stages that fill one shared Package. The trailer comes first, because every
// later position is worked out from its sizes; the strings come next, and with them the UTF-8
// captions, which wait in the reader until the item records exist. A failed read or bad count
// throws PackageError, while damage to the UTF-8 texts is only noted. Ranges are checked against
// the file before memory is taken for them.
std::vector<uint8_t> PackageReader::read(int64_t offset, int64_t length, const char* what) const {
  if (!rangeInside(offset, length, source_.size())) {
    throw PackageError(std::string(what) + " lies outside the file");
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
  if (!source_.readAt(offset, bytes)) throw PackageError(std::string("cannot read ") + what);
  return bytes;
}

void PackageReader::readTrailer() {
  int64_t fileSize = source_.size();
  // Without this check the trailer's offset would be negative and the failure would be a plain
  // PackageError, not the one that means no package.
  if (fileSize < kTrailerSize) throw NoPackageError("the file is too short to hold a package");
  auto trailer = read(fileSize - kTrailerSize, kTrailerSize, "the trailer");
  std::span<const uint8_t> bytes(trailer);
  // The magic is the last 10 bytes of the file, after the 220 of the directory. It is compared
  // before any directory field is believed.
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin() + kDirectorySize)) {
    throw NoPackageError("the file holds no package (wrong magic)");
  }
  package_.directory = decodeDirectory(bytes.first(kDirectorySize));
  // Has to follow the decoding, which replaces the whole directory. With a file of 1,000,000 bytes
  // and a PackageSize of 400,000 the package starts at 600,000.
  package_.directory.FileSize = fileSize;
  for (int k = 1; k <= kSectionCount; ++k) {
    auto section = static_cast<Section>(k);
    // Section starts are sums of these sizes, so a negative one would move every later section
    // backwards.
    if (sectionSize(package_.directory, section) < 0) {
      throw PackageError(std::string(sectionSizeFieldName(section)) + " is negative");
    }
  }
}

void PackageReader::readStrings() {
  int64_t position = package_.sectionStart(kSectionCount + 1);
  for (auto& text : package_.strings) {
    auto prefix = read(position, 2, "a string length");
    // Low byte first: 2C 01 means 300 bytes, and the most is 65535.
    int64_t length = prefix[0] | prefix[1] << 8;
    auto bytes = read(position + 2, length, "a string of the string block");
    text = PackageText(std::string(bytes.begin(), bytes.end()));
    position += 2 + length;
  }
  // Runs last because it replaces strings that the loop has just stored.
  readUtf8Texts();
}

namespace {

// The longest UTF-8 texts a package of `items` items can hold: every string
// and caption at its most characters, of four bytes each.
int64_t longestUtf8Texts(int32_t items) {
  // 251 is what the 252-byte caption field holds beside its length byte. Without items the limit
  // is 4,718,695 bytes, and each item adds 1013. The sum is 64-bit, and a negative count, not yet
  // refused at this stage, counts as 0.
  constexpr int64_t kEntry = 9, kCaptionCharacters = 251;
  return 9 + kStringCount * (kEntry + 4 * 65535) + int64_t{std::max(items, 0)} * (kEntry + 4 * kCaptionCharacters) + 4;
}

}  // namespace

void PackageReader::readUtf8Texts() {
  const PackageDirectory& d = package_.directory;
  if (d.Utf8TextsSize == 0) return;
  try {
    if (d.Utf8TextsSize < 0 || d.Utf8TextsSize > longestUtf8Texts(d.ItemCount)) {
      throw Utf8TextsError("its size " + std::to_string(d.Utf8TextsSize) + " is out of range");
    }
    // The block ends where the trailer begins: with a file of 10,000 bytes and a size of 500 it
    // starts at 9270.
    const int64_t start = d.FileSize - kTrailerSize - d.Utf8TextsSize;
    if (start < package_.packageStart()) throw Utf8TextsError("it lies outside the package");
    const Utf8Texts texts = DecodeUtf8Texts(read(start, d.Utf8TextsSize, "the UTF-8 texts"), d.ItemCount);
    for (std::size_t i = 0; i < package_.strings.size(); ++i) {
      // Only strings that have a UTF-8 text are replaced, and they keep their stored bytes beside
      // it. The checks, the read and the decoding come before this loop, so a block they refuse
      // changes no string.
      if (texts.strings[i]) package_.strings[i] = PackageText(package_.strings[i].bytes(), texts.strings[i]);
    }
    utf8Captions_ = texts.captions;
  } catch (const std::runtime_error& damage) {  // Utf8TextsError, or a PackageError of the read
    package_.utf8TextsDamage = damage.what();
  }
}

// Records are read this many at a time: a table of 100,000 items is never
// held whole beside its decoded records.
constexpr int32_t kRecordsPerRead = 1024;

template <class Record>
std::vector<Record> PackageReader::readRecords(Section section, int32_t count, int recordSize,
                                               Record (*decode)(std::span<const uint8_t>),
                                               const char* what) const {
  // Comes first, as a negative count would turn into a huge unsigned number in reserve.
  if (count < 0) throw PackageError(std::string("the count of ") + what + " is negative");
  const int64_t start = package_.sectionStart(section);
  // The table's length is checked against the file before anything is allocated.
  if (!rangeInside(start, int64_t{count} * recordSize, source_.size())) {
    throw PackageError(std::string(what) + " lies outside the file");
  }
  std::vector<Record> records;
  // Reserving the full count keeps the block prepared on the next line in use: push_back never has
  // to move the records.
  records.reserve(count);
  PrepareToFill(records.data(), sizeof(Record) * records.capacity());
  // One buffer for every read: the range is inside the file, checked above.
  std::vector<uint8_t> buffer(std::size_t(std::min(kRecordsPerRead, count)) * recordSize);
  // 2500 records are read as 1024, 1024 and 452.
  for (int32_t first = 0; first < count; first += kRecordsPerRead) {
    const int32_t n = std::min(kRecordsPerRead, count - first);
    const std::span<uint8_t> chunk(buffer.data(), std::size_t(n) * recordSize);
    // The 64-bit product matters for big tables: at 840 bytes a record, 32 bits would overflow
    // after about 2.5 million.
    if (!source_.readAt(start + int64_t{first} * recordSize, chunk)) {
      throw PackageError(std::string("cannot read ") + what);
    }
    for (int32_t i = 0; i < n; ++i) {
      records.push_back(decode(chunk.subspan(std::size_t(i) * recordSize, recordSize)));
    }
  }
  return records;
}

void PackageReader::readItemMaskAndSoundRecords() {
  const auto& d = package_.directory;
  package_.items = readRecords(Section::ItemTable, d.ItemCount, kItemRecordSize, decodeItem, "item records");
  // Must follow the line above, which replaces the whole list; at() throws for an item number
  // outside it.
  for (auto& [item, caption] : utf8Captions_) package_.items.at(static_cast<std::size_t>(item)).CaptionUtf8 = caption;
  package_.masks = readRecords(Section::MaskTable, d.MaskCount, kMaskRecordSize, decodeMask, "mask records");
  package_.entrySounds = readRecords(Section::EntrySoundTable, d.EntrySoundCount, kEntrySoundRecordSize,
                                     decodeEntrySound, "entry-sound records");
}

void PackageReader::readMelodyRecords() {
  package_.melodies = readRecords(Section::MelodySection, package_.directory.MelodyCount,
                                  kMelodyRecordSize, decodeMelody, "melody records");
}

// In configuration mode the record lists stay empty although the directory still gives their
// counts, and the captions read with the strings are dropped with the reader.
Package readPackage(const ByteSource& source, bool configurationMode) {
  Package package;
  PackageReader reader(source, package);
  reader.readTrailer();
  reader.readStrings();
  if (!configurationMode) {
    reader.readItemMaskAndSoundRecords();
    reader.readMelodyRecords();
  }
  return package;
}

}  // namespace lumagrove
