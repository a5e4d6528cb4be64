// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/package_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "files.h"
#include "package/package_layout.h"
#include "package/stored_file.h"

namespace lumagrove {
namespace {

using testing::TempDir;

// Builds packages with the writer, reads them back and compares the two, then damages valid
// packages to see that the reader refuses them. A plan goes through `write` to a file and through
// `read` to a package; `patched` changes the file's bytes in between. The directory sits in the
// trailer at the file's end, so tests reach a field by counting back `kTrailerSize` bytes from the
// end and adding the field's offset. The offsets are written out as numbers and must follow the
// layout if it changes.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// With `compress` false the bytes are stored raw, which the reader shows as a stored size of 0.
StoredInput bytesInput(std::vector<uint8_t> bytes, bool compress = true) { return StoredInput{std::move(bytes), compress}; }

// One of every kind of record and section, with values that differ from the
// defaults so that a field read from the wrong offset shows.
PackagePlan fullPlan() {
  PackagePlan plan;
  auto& d = plan.directory;
  d.DefaultSeconds = 17;
  d.DefaultDisplayOrder = 2;
  d.BackgroundColor = 0x00332211;
  // Negative values here and in the offsets show whether the sign survives the trip.
  d.BackgroundColor2 = -5;
  d.GradientStyle = 6;
  d.BackgroundImageMode = 1;
  d.RandomGradient = true;
  d.DefaultStretch = 4;
  d.DefaultMute = true;
  d.IntroItem = true;
  d.DefaultExitESC = true;
  d.HideBehaviorTab = true;
  d.DefaultEffectSpeed = 9;
  d.BackgroundExt = ".jpg";
  d.ExitBannerExt = ".PNG";
  d.LogoExt = ".gif";
  d.LogoPosition = 8;
  d.LogoOffsetX = -3;
  d.LogoOffsetY = 12;
  d.LogoTransparentColor = kNoColor;
  d.StandaloneAllowed = true;
  for (int i = 0; i < kStringCount; ++i) plan.strings[i] = "string " + std::to_string(i + 1);
  // Set after the loop, which would otherwise overwrite it. These are raw bytes, not text, so the
  // length is given explicitly.
  plan.strings[kDefaultEffects] = std::string("\x01\x05\x78", 3);
  plan.flashControl = bytesInput(bytesOf("flash control"));
  plan.preview = bytesInput(bytesOf("BMpreview"));
  plan.configBanner = bytesInput(bytesOf("BMbanner"));
  plan.exitBanner = bytesInput(bytesOf("exit banner picture"));
  plan.logo = bytesInput(bytesOf("logo picture"));
  plan.background = bytesInput(bytesOf("background picture"));

  ItemRecord item;
  // Five characters with the dot, the most an item's extension is read with.
  item.Extension = ".MPEG";
  item.CaptionPosition = 5;
  item.CaptionColor = 0x00FFEEDD;
  item.CaptionOffsetX = 7;
  item.CaptionOffsetY = -7;
  item.CaptionBoxColor = 0x00010203;
  item.CaptionFont = "Verdana";
  item.CaptionStyle = 2 | 4;
  item.CaptionSize = 31;
  item.CaptionText = "A caption";
  item.CaptionTransparent = 1;
  item.CaptionMultiLine = 1;
  item.CaptionShadow = 1;
  item.ItemSeconds = -2;
  item.ItemStretch = 3;
  item.MaskIndex = 0;
  item.EntrySoundIndex = 0;
  item.PictureFlags = 1 | 4;
  item.ItemEffects = std::string("\x02\x16", 2);
  item.ItemEffectSpeed = 4;
  plan.items.emplace_back(item, bytesInput(testing::patternBytes(3000, 1)));
  // The second item keeps its default fields and is stored raw, so the plan holds both a
  // compressed and an uncompressed item.
  ItemRecord raw;
  raw.Extension = ".jpg";
  plan.items.emplace_back(raw, bytesInput(testing::patternBytes(2000, 2), false));

  MaskRecord mask;
  mask.MaskKind = 7;
  plan.masks.emplace_back(mask, bytesInput(bytesOf("mask")));
  EntrySoundRecord sound;
  // Seven characters: a sound's extension may be longer than the five an item's is read with.
  sound.Extension = ".flac12";
  plan.entrySounds.emplace_back(sound, bytesInput(bytesOf("sound"), false));
  MelodyRecord melody;
  melody.Extension = ".mp3";
  plan.melodies.emplace_back(melody, bytesInput(testing::patternBytes(5000, 3)));
  return plan;
}

class PackageReaderTest : public ::testing::Test {
 protected:
  // The file has the same name each time, so a second write within a test replaces the first.
  std::filesystem::path write(const PackagePlan& plan) {
    return testing::writeProgramWithPackage(dir_ / "saver", plan);
  }
  // The source is gone once this returns. The records stay usable, but a stored file's content has
  // to be fetched from the path again.
  Package read(const std::filesystem::path& path, bool configurationMode = false) {
    FileSource source(path.string());
    return readPackage(source, configurationMode);
  }
  // A valid package whose bytes `patch` then changes.
  std::filesystem::path patched(const PackagePlan& plan, const std::function<void(std::vector<uint8_t>&)>& patch) {
    auto path = write(plan);
    auto bytes = testing::readBytes(path);
    // The patch may also shorten the bytes or clear them, since the whole file is written anew
    // afterwards.
    patch(bytes);
    testing::writeBytes(path, bytes);
    return path;
  }
  TempDir dir_;
};

TEST_F(PackageReaderTest, ReadsEveryFieldTheWriterWrote) {
  PackagePlan plan = fullPlan();
  auto path = write(plan);
  Package package = read(path);

  const auto& d = package.directory;
  EXPECT_EQ(d.FileSize, static_cast<int64_t>(std::filesystem::file_size(path)));
  EXPECT_EQ(package.packageStart(), static_cast<int64_t>(std::string("#!engine stand-in\n").size()));
  // Both directories are compared in encoded form, so a field added to the layout is covered
  // without a line of its own here. Sizes and counts are taken over from the package that was
  // read, because the plan does not know them; the record counts are checked separately below.
  EXPECT_EQ(encodeDirectory(d), [&] {
    PackageDirectory expected = plan.directory;
    expected.PackageSize = d.PackageSize;  // sizes and counts are the writer's
    for (const auto& field : directoryFields()) {
      if (field.name.find("Size") != std::string_view::npos || field.name.find("Count") != std::string_view::npos) {
        // This throws if a field with Size or Count in its name is not a 32-bit integer, so a new
        // field of another type must avoid those words or be handled here.
        auto member = std::get<int32_t PackageDirectory::*>(field.member);
        expected.*member = d.*member;
      }
    }
    return encodeDirectory(expected);
  }());
  EXPECT_EQ(d.ItemCount, 2);
  EXPECT_EQ(d.MaskCount, 1);
  EXPECT_EQ(d.EntrySoundCount, 1);
  EXPECT_EQ(d.MelodyCount, 1);
  EXPECT_EQ(d.ItemTableSize, 2 * kItemRecordSize);
  for (int i = 0; i < kStringCount; ++i) EXPECT_EQ(package.strings[i].bytes(), plan.strings[i]) << i;

  ASSERT_EQ(package.items.size(), 2u);
  EXPECT_EQ(encodeItem(package.items[0]), [&] {
    ItemRecord expected = plan.items[0].first;
    // Only the header part is taken from the package read, since the writer fills it in. All other
    // item fields must match the plan.
    static_cast<StoredFileHeader&>(expected) = package.items[0];
    return encodeItem(expected);
  }());
  EXPECT_EQ(package.items[0].Extension, ".MPEG");
  EXPECT_EQ(package.items[0].ItemEffects, std::string("\x02\x16", 2));
  EXPECT_GT(package.items[0].StoredSize, 0);
  EXPECT_EQ(package.items[1].StoredSize, 0);  // raw
  EXPECT_EQ(package.masks.at(0).MaskKind, 7);
  EXPECT_EQ(package.entrySounds.at(0).Extension, ".flac12");
  EXPECT_EQ(package.melodies.at(0).Extension, ".mp3");
}

TEST_F(PackageReaderTest, StoredFilesComeBackByteForByte) {
  PackagePlan plan = fullPlan();
  auto path = write(plan);
  Package package = read(path);
  // An ASSERT inside the lambda leaves just the lambda, so one file that fails to extract does not
  // keep the others from being checked.
  auto check = [&](const StoredFileLocation& where, const StoredInput& input, const std::string& name) {
    auto target = dir_ / name;
    ASSERT_TRUE(extractStoredFile(path.string(), target.string(), where)) << name;
    EXPECT_EQ(testing::readBytes(target), std::get<std::vector<uint8_t>>(input.content)) << name;
  };
  check(storedFileOf(package, package.items[0]), plan.items[0].second, "item0");
  check(storedFileOf(package, package.items[1]), plan.items[1].second, "item1");
  check(storedFileOf(package, package.masks[0]), plan.masks[0].second, "mask");
  check(storedFileOf(package, package.entrySounds[0]), plan.entrySounds[0].second, "sound");
  check(storedFileOf(package, package.melodies[0]), plan.melodies[0].second, "melody");
  check(sectionFile(package, Section::FlashControl), *plan.flashControl, "flash");
  check(sectionFile(package, Section::PreviewImage), *plan.preview, "preview");
  check(sectionFile(package, Section::BannerImage), *plan.configBanner, "banner");
  check(sectionFile(package, Section::ExitBanner), *plan.exitBanner, "exitbanner");
  check(sectionFile(package, Section::Logo), *plan.logo, "logo");
  check(sectionFile(package, Section::Background), *plan.background, "background");
}

TEST_F(PackageReaderTest, ThousandsOfItemsComeBackInOrder) {
  // More records than one read of the table takes, and not a multiple of it.
  PackagePlan plan;
  for (int i = 0; i < 2500; ++i) {
    ItemRecord item;
    // The seconds carry the item's position, so a record that is lost, repeated or moved shows up
    // as a wrong number.
    item.ItemSeconds = i;
    item.Extension = i % 2 ? ".png" : ".jpg";
    plan.items.emplace_back(item, bytesInput(bytesOf("x"), false));
  }
  Package package = read(write(plan));
  ASSERT_EQ(package.items.size(), 2500u);
  for (int i = 0; i < 2500; ++i) {
    // ASSERT stops at the first wrong record; one shift in the table would otherwise report nearly
    // every item after it.
    ASSERT_EQ(package.items[i].ItemSeconds, i);
    ASSERT_EQ(package.items[i].Extension, i % 2 ? ".png" : ".jpg");
  }
}

TEST_F(PackageReaderTest, ZeroItemsAndEmptyStringsAreAValidPackage) {
  Package package = read(write(PackagePlan{}));
  EXPECT_TRUE(package.items.empty());
  EXPECT_TRUE(package.melodies.empty());
  // A plan with nothing set still produces every string, each of them empty.
  for (const auto& text : package.strings) EXPECT_EQ(text.bytes(), "");
}

TEST_F(PackageReaderTest, ConfigurationModeReadsNoRecords) {
  // Records that could not be read do not matter when none are read.
  auto path = patched(fullPlan(), [](std::vector<uint8_t>& bytes) {
    // The directory begins `kTrailerSize` bytes before the end, and `ItemCount` lies 8 bytes into
    // it.
    writeI32(bytes, static_cast<int>(bytes.size()) - kTrailerSize + 8, 0x7FFFFFFF);  // ItemCount
  });
  Package package = read(path, true);
  EXPECT_TRUE(package.items.empty());
  // The strings are read in configuration mode, and only the records are passed over.
  EXPECT_EQ(package.string(kTitle).bytes(), "string 1");
  // The same file fails in the normal mode, which shows that the patched count really is
  // unreadable and was merely not looked at above.
  EXPECT_THROW(read(path, false), PackageError);
}

TEST_F(PackageReaderTest, ExtensionFieldsReadAtMostFiveCharacters) {
  PackagePlan plan;
  plan.items.emplace_back(ItemRecord{}, bytesInput(bytesOf("x")));
  auto path = patched(plan, [](std::vector<uint8_t>& bytes) {
    // The item table is the first thing in the package here.
    std::size_t start = bytes.size() - readI32(bytes, static_cast<int>(bytes.size()) - kTrailerSize);
    std::string eight = ".MPEGXYZ";
    // An item's extension starts 12 bytes into its record. Eight characters are written there and
    // five may come back.
    std::copy(eight.begin(), eight.end(), bytes.begin() + start + 12);
  });
  EXPECT_EQ(read(path).items.at(0).Extension, ".MPEG");
}

TEST_F(PackageReaderTest, AShortStringLengthBeyondItsFieldReadsOnlyTheField) {
  PackagePlan plan;
  ItemRecord item;
  item.CaptionText = "caption";
  plan.items.emplace_back(item, bytesInput(bytesOf("x")));
  auto path = patched(plan, [](std::vector<uint8_t>& bytes) {
    std::size_t start = bytes.size() - readI32(bytes, static_cast<int>(bytes.size()) - kTrailerSize);
    // A reader that believed the length of 255 would take four bytes belonging to whatever follows
    // the 251-byte field.
    bytes[start + 300] = 255;  // CaptionText's length byte; the field holds 251
  });
  EXPECT_EQ(read(path).items.at(0).CaptionText.size(), 251u);
}

// Each case breaks a valid package in one way; every one must fail with
// PackageError, never crash, hang or allocate what the file does not hold.
struct HostileCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> patch;
};

// `offset` counts from the start of the directory. The position depends on the current length of
// `bytes`, so a patch that also shortens them must set its fields first.
void setDirectoryField(std::vector<uint8_t>& bytes, int offset, int32_t value) {
  writeI32(bytes, static_cast<int>(bytes.size()) - kTrailerSize + offset, value);
}

// The magic ends the file, so changing or dropping the last byte spoils it, while the case one
// byte shorter than a trailer keeps it intact. The large counts pass 32 bits once multiplied by a
// record's size: 2147483647 items of more than 300 bytes each come to over 600 thousand million
// bytes. The last case adds 60000 to one size, which pushes what lies behind it past the end of
// the file.
const HostileCase kHostileCases[] = {
    {"wrong magic", [](auto& b) { b.back() = 'X'; }},
    {"shorter than a trailer", [](auto& b) { b.erase(b.begin(), b.end() - (kTrailerSize - 1)); }},
    {"cut before the trailer's end", [](auto& b) { b.pop_back(); }},
    {"empty file", [](auto& b) { b.clear(); }},
    {"ItemCount of 2^31-1", [](auto& b) { setDirectoryField(b, 8, 0x7FFFFFFF); }},
    {"negative ItemCount", [](auto& b) { setDirectoryField(b, 8, -1); }},
    {"MaskCount past the end", [](auto& b) { setDirectoryField(b, 16, 1000); }},
    {"negative MelodyCount", [](auto& b) { setDirectoryField(b, 12, INT32_MIN); }},
    {"EntrySoundCount past the end", [](auto& b) { setDirectoryField(b, 84, 0x10000000); }},
    {"negative section size", [](auto& b) { setDirectoryField(b, 60, -10); }},
    {"section sizes past the end", [](auto& b) { setDirectoryField(b, 48, 0x7FFFFFFF); }},
    {"PackageSize larger than the file", [](auto& b) { setDirectoryField(b, 0, 0x7FFFFFFF); }},
    {"negative PackageSize", [](auto& b) { setDirectoryField(b, 0, -100); }},
    {"string block moved past the end", [](auto& b) {
       setDirectoryField(b, 28, readI32(b, static_cast<int>(b.size()) - kTrailerSize + 28) + 60000);
     }},
};

TEST_F(PackageReaderTest, HostilePackagesFailWithPackageError) {
  for (const auto& hostile : kHostileCases) {
    // Names the case in any failure message, since all of them go through the same EXPECT.
    SCOPED_TRACE(hostile.name);
    PackagePlan plan;
    plan.strings[kTitle] = "title";
    plan.items.emplace_back(ItemRecord{}, bytesInput(bytesOf("x")));
    auto path = patched(plan, hostile.patch);
    EXPECT_THROW(read(path), PackageError);
  }
}

TEST_F(PackageReaderTest, AStringLengthRunningPastTheEndFails) {
  PackagePlan plan;
  plan.strings[kTitle] = "title";
  auto path = write(plan);
  // The undamaged package is read once to learn where the string block starts.
  int64_t block = read(path).sectionStart(kSectionCount + 1);
  auto bytes = testing::readBytes(path);
  // Each string has a two-byte length before its bytes. The title takes 2 + 5 = 7 bytes and the
  // next 16 empty strings take 32, so the 18th length lies 39 bytes into the block. A longer title
  // or another string filled in would move it.
  std::size_t lastLength = block + (2 + 5) + 16 * 2;  // the 18th string's length
  bytes[lastLength] = 0xFF;
  // Both bytes at 0xFF make a length of 65535, far more than the few bytes left in the file.
  bytes[lastLength + 1] = 0xFF;
  testing::writeBytes(path, bytes);
  EXPECT_THROW(read(path), PackageError);
}

TEST_F(PackageReaderTest, AFileThatCannotBeOpenedIsNotAPackageError) {
  // A file that will not open is an error of the system, not of the package, and callers can tell
  // the two apart by the exception's type.
  EXPECT_THROW(read(dir_ / "missing"), std::system_error);
}

TEST(MemorySourceTest, ReadsOnlyInsideItsBytes) {
  std::vector<uint8_t> bytes = {1, 2, 3, 4};
  MemorySource source(bytes);
  std::vector<uint8_t> out(2);
  // Two bytes from offset 2 end exactly at the fourth and last byte, which is allowed; from offset
  // 3 the second byte would lie outside.
  EXPECT_TRUE(source.readAt(2, out));
  EXPECT_EQ(out, (std::vector<uint8_t>{3, 4}));
  EXPECT_FALSE(source.readAt(3, out));
  EXPECT_FALSE(source.readAt(-1, out));
  // Adding the length to this offset would overflow, so the bounds check must not depend on that
  // sum.
  EXPECT_FALSE(source.readAt(INT64_MAX, out));
}

}  // namespace
}  // namespace lumagrove
