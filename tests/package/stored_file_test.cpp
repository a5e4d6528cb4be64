// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/stored_file.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/stop_request.h"

#include "files.h"

namespace lumagrove {
namespace {

using testing::patternBytes;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Extracts stored files, raw or zlib-compressed, out of a larger source file and checks both the
// bytes written and what is left behind on failure. `makeSource` puts the stored bytes after a
// prefix and returns their offset, which goes to the extraction with the sizes. The two kinds fail
// differently: a raw copy that runs out keeps the chunks already written, while a compressed one
// must leave an earlier target untouched and no `.part` file in the folder. `slice` needs its
// whole range to lie inside the bytes.
std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count) {
  return {bytes.begin() + from, bytes.begin() + from + count};
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Looks at the folder itself and not below it, so a pending file is found only if it is made next
// to its target.
bool leftoverPendingFiles(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".part") != std::string::npos) return true;
  }
  return false;
}

class StoredFileTest : public ::testing::Test {
 protected:
  // A source of `prefix` bytes followed by `stored`; returns the stored offset.
  int64_t makeSource(const std::vector<uint8_t>& stored, std::size_t prefix = 1000) {
    // The prefix uses a seed of its own, so that reading from a wrong offset gives other bytes
    // than the ones expected.
    writeBytes(source_, concat(patternBytes(prefix, 99), stored));
    return static_cast<int64_t>(prefix);
  }
  TempDir dir_;
  // The paths are built from `dir_`, and members are initialised in the order they are declared,
  // so `dir_` must stay above them.
  std::filesystem::path source_ = dir_ / "program";
  std::filesystem::path target_ = dir_ / "SSIMG.jpg";
};

TEST_F(StoredFileTest, RawCopyAcrossTheChunkBoundary) {
  // 600000 bytes: one chunk of 524288 and one of 75712.
  auto content = patternBytes(600000);
  int64_t offset = makeSource(content);
  // After the compressed flag come the unpacked size, the stored size and the offset. For a raw
  // copy both sizes are the same.
  ASSERT_TRUE(extractStoredFile(source_, target_, false, 600000, 600000, offset));
  EXPECT_EQ(readBytes(target_), content);
}

TEST_F(StoredFileTest, RawCopyOfSizeZeroTakesTheRestOfTheFile) {
  auto content = patternBytes(1234);
  int64_t offset = makeSource(content);
  // A size of 0 means everything from the offset on, here the 1234 bytes from 1000 to the end of
  // the file at 2234.
  ASSERT_TRUE(extractStoredFile(source_, target_, false, 0, 0, offset));
  EXPECT_EQ(readBytes(target_), content);
}

TEST_F(StoredFileTest, RawCopyPastTheEndKeepsTheChunksCopiedSoFar) {
  auto content = patternBytes(550000);
  int64_t offset = makeSource(content);
  EXPECT_FALSE(extractStoredFile(source_, target_, false, 600000, 600000, offset));
  // 600000 bytes are asked for and 550000 are there. The first chunk of 524288 is written; the
  // second wants 75712, finds 25712 and adds nothing.
  EXPECT_EQ(readBytes(target_), slice(content, 0, kRawCopyChunk));
}

TEST_F(StoredFileTest, CompressedFileInflatesToItsBytes) {
  auto content = patternBytes(3 << 20);  // larger than the inflater's buffers
  auto stored = testing::zlibCompress(content);
  int64_t offset = makeSource(stored);
  ASSERT_TRUE(extractStoredFile(source_, target_, true, content.size(), stored.size(), offset));
  EXPECT_EQ(readBytes(target_), content);
  EXPECT_FALSE(leftoverPendingFiles(dir_.path()));
}

TEST_F(StoredFileTest, StreamThatEndsEarlyYieldsTheBytesProducedSoFar) {
  // A run of one letter packs into very little, so the first half of the stream is sure to give
  // some output.
  std::vector<uint8_t> content(200000, 'a');
  auto more = patternBytes(200000);
  content.insert(content.end(), more.begin(), more.end());
  auto stored = testing::zlibCompress(content);
  std::size_t cut = stored.size() / 2;
  int64_t offset = makeSource(slice(stored, 0, cut));
  // The stored size matches what the source holds, and it is the stream inside that stops early.
  // That counts as success with a shorter file, unlike damaged data.
  ASSERT_TRUE(extractStoredFile(source_, target_, true, content.size(), cut, offset));
  auto produced = readBytes(target_);
  ASSERT_GT(produced.size(), 0u);
  ASSERT_LT(produced.size(), content.size());
  // How far the inflater gets depends on zlib, so the test fixes the content but not the length:
  // it must be an unbroken beginning of the original.
  EXPECT_EQ(produced, slice(content, 0, produced.size()));
}

TEST_F(StoredFileTest, OutputIsCutAtTheUnpackedSize) {
  auto content = patternBytes(100000);
  auto stored = testing::zlibCompress(content);
  int64_t offset = makeSource(stored);
  // The stream could give 100000 bytes, but the recorded size is the limit, and stopping there is
  // not an error.
  ASSERT_TRUE(extractStoredFile(source_, target_, true, 4321, stored.size(), offset));
  EXPECT_EQ(readBytes(target_), slice(content, 0, 4321));
}

TEST_F(StoredFileTest, AWholeStreamShorterThanItsRecordedSizeYieldsAllItsBytes) {
  // Recorded sizes from 1 byte more to far beyond what the stream could
  // ever expand to: the file holds the stream's bytes and nothing after.
  auto content = patternBytes(70000);
  auto stored = testing::zlibCompress(content);
  int64_t offset = makeSource(stored);
  // The sizes are 70001, 210000 and 5000 times the stored length. Deflate reaches about 1032 to 1
  // at best, so no stream could fill the last one.
  for (int64_t recorded : {int64_t(content.size()) + 1, int64_t(content.size()) * 3, int64_t(stored.size()) * 5000}) {
    SCOPED_TRACE(recorded);
    ASSERT_TRUE(extractStoredFile(source_, target_, true, recorded, stored.size(), offset));
    EXPECT_EQ(readBytes(target_), content);
  }
}

TEST_F(StoredFileTest, DamagedStreamLeavesAnEarlierFileAsItWas) {
  auto content = patternBytes(100000);
  auto stored = testing::zlibCompress(content);
  // With its first byte flipped the stream is refused before any output is made.
  stored[0] ^= 0xFF;  // the zlib header
  int64_t offset = makeSource(stored);
  writeBytes(target_, {'o', 'l', 'd'});
  EXPECT_FALSE(extractStoredFile(source_, target_, true, content.size(), stored.size(), offset));
  EXPECT_EQ(readBytes(target_), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(leftoverPendingFiles(dir_.path()));
}

TEST_F(StoredFileTest, DamageInsideTheStreamLeavesAnEarlierFileAsItWas) {
  auto content = patternBytes(300000);
  auto stored = testing::zlibCompress(content);
  // The first half is intact, so output may already have been produced when the damage is met.
  // None of it may reach the earlier file.
  for (std::size_t i = stored.size() / 2; i < stored.size() / 2 + 64; ++i) stored[i] = 0xFF;
  int64_t offset = makeSource(stored);
  writeBytes(target_, {'o', 'l', 'd'});
  EXPECT_FALSE(extractStoredFile(source_, target_, true, content.size(), stored.size(), offset));
  EXPECT_EQ(readBytes(target_), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST_F(StoredFileTest, StoredBytesPastTheEndOfTheSourceWriteNothing) {
  auto stored = testing::zlibCompress(patternBytes(1000));
  int64_t offset = makeSource(stored);
  // The record claims one byte more than the source holds, which is a failure. A stream that ends
  // early inside a correct stored size, as tested above, is not.
  EXPECT_FALSE(extractStoredFile(source_, target_, true, 1000, stored.size() + 1, offset));
  EXPECT_FALSE(std::filesystem::exists(target_));
}

TEST_F(StoredFileTest, AnExistingTargetIsOverwrittenNeverAppendedTo) {
  auto content = patternBytes(100);
  int64_t offset = makeSource(content);
  auto stored = testing::zlibCompress(content);
  auto compressedSource = dir_ / "compressed";
  writeBytes(compressedSource, stored);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "raw");
    // The old content is longer than the new: writing 100 bytes over 5000 without truncating would
    // leave 4900 old ones behind.
    writeBytes(target_, patternBytes(5000, 7));
    ASSERT_TRUE(compressed ? extractStoredFile(compressedSource, target_, true, 100, stored.size(), 0)
                           : extractStoredFile(source_, target_, false, 100, 100, offset));
    EXPECT_EQ(readBytes(target_), content);
  }
}

TEST_F(StoredFileTest, AnUnreadableSourceLeavesTheTargetUntouched) {
  writeBytes(target_, {'o', 'l', 'd'});
  // This holds for the raw copy too, so the source has to be opened before the target is touched.
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "raw");
    EXPECT_FALSE(extractStoredFile(dir_ / "missing", target_, compressed, 10, 10, 0));
    EXPECT_EQ(readBytes(target_), (std::vector<uint8_t>{'o', 'l', 'd'}));
  }
}

TEST_F(StoredFileTest, ALinkAtTheTargetIsNeverFollowed) {
  auto content = patternBytes(100);
  int64_t offset = makeSource(content);
  auto victim = dir_ / "victim";
  writeBytes(victim, {'k', 'e', 'e', 'p'});
  std::filesystem::create_symlink(victim, target_);
  // The raw copy refuses a target that is a link, so the file behind the link keeps its bytes.
  EXPECT_FALSE(extractStoredFile(source_, target_, false, 100, 100, offset));
  EXPECT_EQ(readBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

  auto stored = testing::zlibCompress(content);
  auto compressedSource = dir_ / "compressed";
  writeBytes(compressedSource, stored);
  // The compressed form succeeds, but by putting a new file in the link's place; the file it
  // pointed to stays as it was.
  ASSERT_TRUE(extractStoredFile(compressedSource, target_, true, 100, stored.size(), 0));
  EXPECT_EQ(readBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(std::filesystem::is_symlink(target_));
  EXPECT_EQ(readBytes(target_), content);
}

TEST_F(StoredFileTest, FailuresAreSilentInTheEngineForm) {
  // This form gives its caller no result to test. A missing source and a missing target folder
  // must both pass without an exception.
  ExtractStoredFile(StoredUse::Picture, (dir_ / "missing").string(), target_.string(), true, 10, 10, 0);
  ExtractStoredFile(StoredUse::Picture, source_.string(), (dir_ / "no-such-folder" / "x").string(), false, 10, 10, 0);
  EXPECT_FALSE(std::filesystem::exists(target_));
}

TEST(UnpackedSizeTest, APictureUnpacksTo512MiBAndMediaPast64MiBOnlyAt64To1) {
  constexpr int64_t MiB = int64_t{1} << 20;
  struct Case {
    StoredUse use;
    bool compressed;
    int64_t unpacked, stored;
    bool allowed;
  };
  // For compressed pictures only the unpacked size counts, with 512 MiB still allowed. Compressed
  // media may reach 64 MiB from any stored size and beyond that at most 64 times what is stored:
  // 32 MiB allows just under 2048 MiB, while 65 MiB from 1 MiB is refused. Raw copies pass
  // whatever the sizes say.
  const Case cases[] = {
      {StoredUse::Picture, true, 512 * MiB, 1, true},            // a flat 100-megapixel bitmap
      {StoredUse::Picture, true, 512 * MiB + 1, 400 * MiB, false},
      {StoredUse::Picture, true, 2047 * MiB, 2 * MiB, false},    // gigabytes of zeros
      {StoredUse::Picture, false, 2047 * MiB, 2047 * MiB, true},  // a raw copy is the package's own size
      {StoredUse::Media, true, 64 * MiB, 1, true},
      {StoredUse::Media, true, 2048 * MiB - 1, 32 * MiB, true},  // a long clip that packs 64:1
      {StoredUse::Media, true, 2047 * MiB, 2 * MiB, false},      // 1000:1
      {StoredUse::Media, true, 65 * MiB, MiB, false},
      {StoredUse::Media, false, 2047 * MiB, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnpackedSizeAllowed(c.use, c.compressed, c.unpacked, c.stored), c.allowed)
        << static_cast<int>(c.use) << " " << c.unpacked << " from " << c.stored;
  }
}

TEST_F(StoredFileTest, TheEngineWritesNothingForASizeItsUseDoesNotAllow) {
  // A real stream whose record claims gigabytes: nothing reaches the disk.
  const auto stored = testing::zlibCompress(patternBytes(1000));
  const int64_t offset = makeSource(stored);
  // 2000 MiB is over the picture limit, and from a stream of about a thousand bytes it is far over
  // 64 to 1, so both uses must refuse it.
  const StoredFileLocation claimed{true, int64_t{2000} << 20, static_cast<int64_t>(stored.size()), offset};
  for (StoredUse use : {StoredUse::Picture, StoredUse::Media}) {
    EXPECT_FALSE(extractStoredFile(use, source_.string(), target_.string(), claimed));
    // The engine's form reports nothing, so the missing target is the evidence that it applies the
    // same limit.
    ExtractStoredFile(use, source_.string(), target_.string(), true, claimed.unpackedSize, claimed.storedSize, offset);
    EXPECT_FALSE(std::filesystem::exists(target_));
  }
  EXPECT_FALSE(leftoverPendingFiles(dir_.path()));
}

TEST_F(StoredFileTest, AStopRequestOnTheThreadEndsTheCopyAndLeavesAnEarlierFile) {
  // Larger than what is inflated whole, so that it streams.
  const auto content = std::vector<uint8_t>((std::size_t{65} << 20), 7);
  const auto stored = testing::zlibCompress(content);
  const int64_t offset = makeSource(stored);
  writeBytes(target_, {'o', 'l', 'd'});
  // The flag is set before the scope begins, so the extraction is to stop at its first look at it.
  // It is declared outside the block because the scope refers to it.
  std::atomic<bool> abandoned{true};
  {
    AbandonScope scope(abandoned);
    EXPECT_FALSE(extractStoredFile(source_, target_, true, content.size(), stored.size(), offset));
    EXPECT_FALSE(extractStoredFile(source_, dir_ / "raw", false, 1000, 1000, 0));
  }
  EXPECT_EQ(readBytes(target_), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(leftoverPendingFiles(dir_.path()));
  // The same call succeeds once the scope has ended: the request must not stay behind on the
  // thread.
  ASSERT_TRUE(extractStoredFile(source_, target_, true, content.size(), stored.size(), offset));
  EXPECT_EQ(std::filesystem::file_size(target_), content.size());
}

TEST(SafeExtensionTest, OnlyADotFollowedByLettersAndDigits) {
  struct Case {
    const char* extension;
    bool safe;
  };
  // One dot and then at least one ASCII letter or digit, and nothing else. A second dot, a slash,
  // a space or a byte above 127 is refused, so an accepted extension cannot bring a path into a
  // file name.
  const Case cases[] = {
      {".jpg", true},   {".MPEG", true}, {".mp3", true},  {".7z", true},   {".a", true},
      {"", false},      {".", false},    {"jpg", false},  {"..", false},   {"./x", false},
      {".a/b", false},  {". ", false},   {".j g", false}, {"/etc", false}, {".\xE9", false},
      {"..jpg", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSafeExtension(c.extension), c.safe) << '"' << c.extension << '"';
  }
  // The explicit length keeps the zero byte inside the view. A check that stopped at it would see
  // just ".j" and accept it.
  EXPECT_FALSE(isSafeExtension(std::string_view(".j\0g", 4)));
}

TEST(WindowsVersionClassTest, IsMinusOneHere) { EXPECT_EQ(WindowsVersionClass(), -1); }

}  // namespace
}  // namespace lumagrove
