// SPDX-License-Identifier: GPL-3.0-or-later
// Flash movie headers in their three forms, written by our own writer and
// read back; short, foreign and damaged files refused.
#include "flash/swf_header.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <fstream>

#include "files.h"
#include "flash/swf_writer.h"

namespace lumagrove {
namespace {

using testing::TempDir;

// Writes small movies with SwfWriter and reads their headers back, from memory with ParseSwfHeader
// and from a file with ReadSwfHeader and ReadSwfFrameSize. This helper makes the three-frame movie
// that is checked in each compression and then cut or altered for the refusal cases. Input that
// cannot give a header must end in a SwfError on both ways in.
std::vector<uint8_t> movie(SwfCompression compression, int width = 550, int height = 400) {
  SwfWriter writer(8, width, height, 12.5);
  writer.fileAttributes(false);
  writer.background(0x336699);
  writer.rectangle(0xFF0000, 0, 0, width, height, 1);
  for (int frame = 0; frame < 3; ++frame) writer.showFrame();
  return writer.finish(compression);
}

std::string save(const TempDir& dir, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = (dir / name).string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned. Binary mode keeps the bytes unchanged.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(SwfHeaderTest, TheFrameSizeInEveryForm) {
  TempDir dir;
  for (SwfCompression compression : {SwfCompression::None, SwfCompression::Zlib, SwfCompression::Lzma}) {
    const std::string path = save(dir, "movie.swf", movie(compression));
    // Xmax 11000 and Ymax 8000 twips.
    EXPECT_EQ(ReadSwfFrameSize(path), (SwfFrameSize{550, 400})) << static_cast<int>(compression);
    const SwfHeader header = ReadSwfHeader(path);
    // The header stores the rate in steps of 1/256, and 12.5 is a whole number of those, so it
    // comes back exactly.
    EXPECT_DOUBLE_EQ(header.frameRate, 12.5);
    EXPECT_EQ(header.frameCount, 3);
    EXPECT_FALSE(header.actionScript3);
    EXPECT_EQ(header.background, 0x336699u);
  }
}

TEST(SwfHeaderTest, TheRectangleOfTheFirstBytesAsTheDesignedCase) {
  // n = 15: Xmin 0, Xmax 11000, Ymin 0, Ymax 8000, packed from the top bit.
  const std::vector<uint8_t> bytes = movie(SwfCompression::None);
  // The first eight bytes hold the signature, version and length. The top five bits of the next
  // byte give the width of each rectangle field. Here 550 pixels are 11000 twips, which need 14
  // bits and one for the sign.
  EXPECT_EQ(bytes[8] >> 3, 15);
  const SwfHeader header = ParseSwfHeader(bytes.data(), bytes.size());
  EXPECT_EQ(header.frameSize, (SwfFrameSize{550, 400}));
  // The largest rectangle the field holds: 31-bit numbers.
  const std::vector<uint8_t> huge = movie(SwfCompression::None, 50'000'000, 3);
  // 50,000,000 pixels are 1,000,000,000 twips, just under 2^30. That takes 30 bits and a sign bit,
  // and 31 is also the most a five-bit width can say.
  EXPECT_EQ(huge[8] >> 3, 31);
  EXPECT_EQ(ParseSwfHeader(huge.data(), huge.size()).frameSize, (SwfFrameSize{50'000'000, 3}));
}

TEST(SwfHeaderTest, AnActionScript3Movie) {
  SwfWriter writer(10, 100, 80, 24);
  writer.fileAttributes(true);
  writer.showFrame();
  const std::vector<uint8_t> bytes = writer.finish();
  const SwfHeader header = ParseSwfHeader(bytes.data(), bytes.size());
  EXPECT_TRUE(header.actionScript3);
  // No background was written, so the field stays empty instead of reading as black.
  EXPECT_FALSE(header.background.has_value());
  EXPECT_EQ(header.frameSize, (SwfFrameSize{100, 80}));
}

TEST(SwfHeaderTest, FilesThatCannotGiveAFrameSizeAreRefused) {
  const std::vector<uint8_t> plain = movie(SwfCompression::None);
  std::vector<uint8_t> zlib = movie(SwfCompression::Zlib);
  std::vector<uint8_t> lzma = movie(SwfCompression::Lzma);
  std::vector<uint8_t> foreign = plain;
  foreign[0] = 'X';
  std::vector<uint8_t> brokenZlib = zlib;
  // The compressed stream starts at byte 8, so the signature and length stay good and only the
  // unpacking can fail.
  for (std::size_t i = 8; i < 14; ++i) brokenZlib[i] ^= 0xFF;
  // Ten bytes are the eight plain ones and the two of the zlib header. The zeros bring it to 25,
  // one more than the case that is refused as too short.
  std::vector<uint8_t> zlibThenZeros(zlib.begin(), zlib.begin() + 10);
  zlibThenZeros.resize(25, 0);
  // A compressed movie whose rectangle claims 31-bit fields but whose
  // content ends after five bytes (padding after the stream makes 25).
  const uint8_t fiveBytes[] = {31 << 3, 0, 0, 0, 0};
  std::vector<uint8_t> shortRect(zlib.begin(), zlib.begin() + 8);
  // compressBound gives the most room the stream can need. compress2 then sets packedSize to what
  // it used, and only that many bytes are copied below.
  uLongf packedSize = compressBound(sizeof fiveBytes);
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, fiveBytes, sizeof fiveBytes, 9);
  shortRect.insert(shortRect.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  // The maximum keeps this from cutting the stream if it is already longer than 25 bytes.
  shortRect.resize(std::max<std::size_t>(shortRect.size(), 25), 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"24 bytes", std::vector<uint8_t>(plain.begin(), plain.begin() + 24)},
      {"empty", {}},
      {"a foreign signature", foreign},
      {"a zlib stream cut after its header, then zeros", zlibThenZeros},
      {"a damaged zlib stream", brokenZlib},
      {"an LZMA stream cut before its data", std::vector<uint8_t>(lzma.begin(), lzma.begin() + 25)},
      {"a rectangle cut short", shortRect},
  };
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_THROW(ParseSwfHeader(c.bytes.data(), c.bytes.size()), SwfError) << c.what;
    EXPECT_THROW(ReadSwfFrameSize(save(dir, "bad.swf", c.bytes)), SwfError) << c.what;
  }
  // A file that cannot be opened gives the same error type as a damaged one, so a caller has one
  // thing to catch.
  EXPECT_THROW(ReadSwfFrameSize((dir / "missing.swf").string()), SwfError);
}

}  // namespace
}  // namespace lumagrove
