// SPDX-License-Identifier: GPL-3.0-or-later
// The package's UTF-8 texts: written beside the Windows-1252 fields and read
// back in preference to them; a damaged block leaves the fields to be read
// (noted, never a damaged package); packages made before them, and the
// fields an engine that does not know them reads, stay as they were.
#include "package/utf8_texts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/package_writer.h"
#include "package/windows1252.h"
#include "files.h"
#include "package/package_layout.h"

namespace lumagrove {
namespace {

// Covers each way a text can be stored: the title in both forms, the website only in its field,
// the about text only in UTF-8, one item with both captions and one with none. The title's field
// goes through the lossy conversion, so the two forms differ and a test can tell which one was
// read.
PackagePlan scriptsPlan() {
  PackagePlan plan;
  plan.strings[kTitle] = utf8ToWindows1252Lossy("Łódź — Отпуск");
  plan.strings[kWebsite] = "example.org";
  Utf8Texts& utf8 = plan.utf8Texts.emplace();
  utf8.strings[kTitle] = "Łódź — Отпуск";
  utf8.strings[kAboutText] = "東京の夜 — مرحبا";
  ItemRecord item;
  item.Extension = ".png";
  item.CaptionText = "?????";
  item.CaptionUtf8 = "Ελλάδα";
  plan.items.emplace_back(item, StoredInput{std::vector<uint8_t>{1, 2, 3}, true});
  plan.items.emplace_back(ItemRecord{.Extension = ".png"}, StoredInput{std::vector<uint8_t>{4}, true});
  return plan;
}

class Utf8TextsTest : public ::testing::Test {
 protected:
  // Every call within a test writes to the same path, so a package has to be read before the next
  // one is written.
  std::filesystem::path write(const PackagePlan& plan) {
    return testing::writeProgramWithPackage(dir_ / "saver", plan);
  }
  static Package read(const std::filesystem::path& path, bool configurationMode = false) {
    // The source is closed when this returns, so the texts the tests look at must be held by the
    // Package itself.
    FileSource source(path.string());
    return readPackage(source, configurationMode);
  }
  testing::TempDir dir_;
};

TEST_F(Utf8TextsTest, TheUtf8TextsArePreferredAndTheFieldsKeepTheirClosestForm) {
  const Package package = read(write(scriptsPlan()));
  EXPECT_TRUE(package.utf8TextsDamage.empty()) << package.utf8TextsDamage;
  EXPECT_EQ(package.string(kTitle).text(), "Łódź — Отпуск");
  // The literal is split after \xF3 because the "d" that follows is a hex digit and would be taken
  // into the escape. The byte F3 is "ó" and 97 the long dash; "Ł" and "ź" lose their marks, and
  // the six Cyrillic letters become six question marks.
  EXPECT_EQ(package.string(kTitle).bytes(), "L\xF3" "dz \x97 ??????") << "what an engine without them reads";
  EXPECT_EQ(package.string(kAboutText).text(), "東京の夜 — مرحبا");
  EXPECT_EQ(package.string(kWebsite).text(), "example.org") << "a string without UTF-8 text reads its field";
  EXPECT_EQ(package.items[0].captionText(), "Ελλάδα");
  EXPECT_EQ(package.items[1].captionText(), "");
  // The panel reads no items, yet its title is the UTF-8 one.
  EXPECT_EQ(read(write(scriptsPlan()), true).string(kTitle).text(), "Łódź — Отпуск");
}

// An empty string must come back as an entry, not vanish. Caption 4 is the highest index that a
// count of 5 items allows.
TEST(Utf8TextsCodecTest, EncodedTextsDecodeToTheSame) {
  Utf8Texts texts;
  texts.strings[kTitle] = "Отпуск";
  texts.strings[kTextTable] = "";
  texts.captions[0] = "東京";
  texts.captions[4] = "مرحبا";
  const auto block = EncodeUtf8Texts(texts);
  EXPECT_EQ(DecodeUtf8Texts(block, 5), texts);
}

// The block's bytes changed by `patch`: each is damage the reader survives.
struct DamagedBlock {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> patch;
};

// The block's last four bytes are the CRC-32 of all bytes before them, lowest byte first. A patch
// that calls this gets past the checksum and so reaches the check it is meant for. The block must
// hold at least four bytes, or the subtraction wraps.
void fixChecksum(std::vector<uint8_t>& block) {
  const uint32_t sum = static_cast<uint32_t>(::crc32(0L, block.data(), static_cast<uInt>(block.size() - 4)));
  for (int i = 0; i < 4; ++i) block[block.size() - 4 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

// The offsets follow the block's layout: signature at 0, version at 4, entry count from 5, first
// entry at 9. Within an entry the length starts 5 bytes in and the text 9 bytes in. "A byte
// changed" leaves the checksum stale on purpose, as that is what must catch it.
const DamagedBlock kDamagedBlocks[] = {
    {"another signature", [](auto& b) { b[0] = 'X'; fixChecksum(b); }},
    {"a later version", [](auto& b) { b[4] = 2; fixChecksum(b); }},
    {"a byte changed", [](auto& b) { b[20] ^= 0x40; }},
    {"an entry longer than the block", [](auto& b) { b[9 + 5] = 0xFF; fixChecksum(b); }},
    {"more entries than it holds", [](auto& b) { b[5] = 0x40; fixChecksum(b); }},
    {"an item index past the items", [](auto& b) {
       for (std::size_t i = 0; i + 1 < b.size(); ++i) {
         if (b[i] == 1 && b[i + 1] == 0) {  // the caption entry: kind 1, item 0
           // The test decodes for a single item, so 0 is the only valid index.
           b[i + 1] = 9;
           break;
         }
       }
       fixChecksum(b);
     }},
    {"bytes that are not UTF-8", [](auto& b) { b[9 + 9] = 0xFF; fixChecksum(b); }},
    {"cut short", [](auto& b) { b.resize(6); }},
};

TEST(Utf8TextsCodecTest, DamagedBlocksAreRefused) {
  Utf8Texts texts;
  texts.strings[kTitle] = "Отпуск";
  texts.captions[0] = "東京";
  for (const auto& damaged : kDamagedBlocks) {
    SCOPED_TRACE(damaged.name);
    // A fresh block for each case, so that one patch's damage does not add to the next.
    auto block = EncodeUtf8Texts(texts);
    damaged.patch(block);
    EXPECT_THROW(DecodeUtf8Texts(block, 1), Utf8TextsError);
  }
}

TEST_F(Utf8TextsTest, ADamagedBlockLeavesTheFieldsToBeReadWithANote) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, std::size_t blockStart)> patch;
  } cases[] = {
      {"a byte of the block changed", [](auto& b, std::size_t start) { b[start + 12] ^= 0x01; }},
      {"its size past the package", [](auto& b, std::size_t) {
         // The block's size is stored 52 bytes into the trailer that ends the package. This value
         // is so near the top of int32_t that adding 16 to it would overflow.
         writeI32(b, static_cast<int>(b.size()) - kTrailerSize + 52, 0x7FFFFFF0);
       }},
      {"a negative size", [](auto& b, std::size_t) {
         writeI32(b, static_cast<int>(b.size()) - kTrailerSize + 52, -4);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = write(scriptsPlan());
    auto bytes = testing::readBytes(path);
    const int32_t size = readI32(bytes, static_cast<int>(bytes.size()) - kTrailerSize + 52);
    // The block ends where the trailer begins, so its start is counted back from there. The size
    // is read before the patch, as two of the patches overwrite it.
    c.patch(bytes, bytes.size() - kTrailerSize - static_cast<std::size_t>(size));
    testing::writeBytes(path, bytes);
    Package package;
    ASSERT_NO_THROW(package = read(path));
    EXPECT_FALSE(package.utf8TextsDamage.empty());
    EXPECT_EQ(package.string(kTitle).text(), windows1252ToUtf8("L\xF3" "dz \x97 ??????"));
    EXPECT_EQ(package.items[0].captionText(), "?????");
  }
}

// A package made before the UTF-8 texts (its package bytes only, as the
// builder of that time wrote them) reads as it always did.
TEST_F(Utf8TextsTest, APackageMadeBeforeTheUtf8TextsReadsAsBefore) {
  const Package package = read(std::filesystem::path(LUMAGROVE_PACKAGE_FIXTURES) / "windows1252-package.bin");
  EXPECT_TRUE(package.utf8TextsDamage.empty());
  // No block at all is not damage: a size of 0 leaves the note empty and every text comes from its
  // field.
  EXPECT_EQ(package.directory.Utf8TextsSize, 0);
  EXPECT_EQ(package.string(kTitle).text(), "Köln Garten");
  EXPECT_EQ(package.string(kAboutText).text(), "Made before texts in any script: Windows-1252 only (é, ß, €).");
  ASSERT_EQ(package.items.size(), 1u);
  EXPECT_EQ(package.items[0].captionText(), "Café crème");
}

}  // namespace
}  // namespace lumagrove
