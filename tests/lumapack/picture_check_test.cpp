// SPDX-License-Identifier: GPL-3.0-or-later
// A build decodes every picture in lumapack-render: a folder's unreadable
// pictures are named and left out, a manifest's stop the build.
#include <gtest/gtest.h>

#include <sstream>

#include "files.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "picture_decoder.h"
#include "picture_decoding.h"
#include "picture_files.h"
#include "run_lumapack.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;
using lumagrove::testing::patternBytes;
using lumagrove::testing::phonePicture;
using lumagrove::testing::pictureBytes;
using lumagrove::testing::writeBytes;
using lumagrove::testing::writeText;

// A JPEG cut inside its headers: it begins as a JPEG does, but its reader finds no picture.
std::vector<uint8_t> cutJpeg() {
  // The default picture is 12 x 8 pixels, and its first 100 bytes are kept. The source has to be
  // longer than 100 bytes: resize would pad a shorter one with zeros instead of cutting it.
  std::vector<uint8_t> bytes = pictureBytes("jpg", 4);
  bytes.resize(100);
  return bytes;
}

// Every test gets a fresh temporary folder holding a file to serve as the engine and an empty
// `photos` folder. Folder builds read from `photos`; manifest builds use files placed beside
// `saver.toml`. Both write the same `out.scr`, so a check that it does not exist holds only while
// no earlier build in that test has succeeded.
class PictureCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is 4096 patterned bytes and no real program; the builds below succeed with it all
    // the same.
    writeBytes(dir_ / "engine", patternBytes(4096, 1));
    fs::create_directory(folder());
  }

  fs::path folder() const { return dir_ / "photos"; }
  fs::path output() const { return dir_ / "out.scr"; }

  RunResult lumapack(std::vector<std::string> args) {
    // The output and engine options go after whatever the caller asked for, so both forms of build
    // run with the same ones. `args` is taken by value because it is extended here.
    args.insert(args.end(), {"-o", output().string(), "--engine", (dir_ / "engine").string()});
    return runLumapack(args);
  }

  RunResult buildFrom() { return lumapack({"build", "--from", folder().string()}); }

  // The manifest is rewritten on each call, so one test can build from several texts in turn. The
  // plain file names inside them are found beside it, in `dir_`.
  RunResult buildManifest(const std::string& text) {
    writeText(dir_ / "saver.toml", text);
    return lumapack({"build", (dir_ / "saver.toml").string()});
  }

  // Meant for use after a build that returned 0; with no output file, opening the source throws.
  // The source closes on return, and the records in the returned package remain usable.
  Package readOutput() const {
    FileSource source(output().string());
    return readPackage(source);
  }

  lumagrove::testing::TempDir dir_;
};

TEST_F(PictureCheckTest, AFolderTakesPhonePicturesAndLeavesOutWhatNoReaderTakesNamingWhy) {
  for (const char* name : {"upright.webp", "upright.heic", "turned.avif"}) {
    fs::copy_file(phonePicture(name), folder() / name);
  }
  writeBytes(folder() / "cut.jpg", cutJpeg());
  // Patterned bytes under a picture's extension: the name alone must not get a file into the
  // package.
  for (const char* name : {"noise.heic", "noise.avif", "noise.webp"}) writeBytes(folder() / name, patternBytes(500, 9));
  const RunResult result = buildFrom();
  // Four skipped files still make a successful build as long as something readable is left. This
  // is an ASSERT because the package read below does not exist after a failure.
  ASSERT_EQ(result.status, 0) << result.errors;
  std::vector<std::string> extensions;
  // The loop binds to the `items` member of a temporary package, which keeps the whole temporary
  // alive until the loop ends. A function returning a reference to the items would not give that
  // guarantee before C++23.
  for (const ItemRecord& item : readOutput().items) extensions.push_back(item.Extension);
  // The items stand in name order, not in the order the files were copied: turned.avif,
  // upright.heic, upright.webp.
  EXPECT_EQ(extensions, (std::vector<std::string>{".avif", ".heic", ".webp"}));  // turned, upright, upright
  for (const char* name : {"cut.jpg", "noise.avif", "noise.heic", "noise.webp"}) {
    // The open parenthesis is part of the match, so a reason must follow the fixed words. What the
    // reason says is left open here and checked for the JPEG alone below.
    EXPECT_NE(result.errors.find(std::string("skipped ") + name + ": no picture the show can read ("), std::string::npos)
        << name << "\n" << result.errors;
  }
  EXPECT_NE(result.errors.find("skipped cut.jpg: no picture the show can read (JPEG datastream contains no image)"),
            std::string::npos) << result.errors;
}

TEST_F(PictureCheckTest, AmongManyPicturesExactlyTheUnreadableOnesAreLeftOut) {
  // Decoded a few at once and answered as each is done: each answer stays
  // with its picture. Every third picture is cut; the others are told
  // apart by their sizes in the package.
  std::vector<int64_t> kept;
  for (int i = 1; i <= 30; ++i) {
    // 3, 6 and so on up to 30 are cut, which makes ten unreadable files among twenty readable
    // ones.
    const bool cut = i % 3 == 0;
    const std::vector<uint8_t> bytes = cut ? cutJpeg() : pictureBytes("bmp", i, i);  // i pixels wide
    writeBytes(folder() / ("p" + std::to_string(i) + (cut ? ".jpg" : ".bmp")), bytes);
    // Sizes are noted in counting order, and the package must match that order. The numbers in the
    // names have no leading zeros, so the builder has to sort them as numbers: plain text order
    // would put p10 right after p1.
    if (!cut) kept.push_back(static_cast<int64_t>(bytes.size()));
  }
  const RunResult result = buildFrom();
  ASSERT_EQ(result.status, 0) << result.errors;
  std::vector<int64_t> packed;
  for (const ItemRecord& item : readOutput().items) packed.push_back(item.UnpackedSize);
  EXPECT_EQ(packed, kept);
  for (int i = 3; i <= 30; i += 3) {
    EXPECT_NE(result.errors.find("skipped p" + std::to_string(i) + ".jpg: no picture"), std::string::npos) << i;
  }
}

TEST_F(PictureCheckTest, AFolderOfNothingButUnreadablePicturesBuildsNothing) {
  writeBytes(folder() / "cut.jpg", cutJpeg());
  writeBytes(folder() / "noise.heic", patternBytes(500, 9));
  const RunResult result = buildFrom();
  EXPECT_EQ(result.status, 1);
  // With every file left out, the complaint is about the folder as a whole, and the status is 1
  // instead of the 0 of a partly readable folder.
  EXPECT_NE(result.errors.find("holds no picture, animation, video or Flash movie that a show can read"),
            std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(output()));
}

TEST_F(PictureCheckTest, AManifestsUnreadablePicturesStopTheBuildAndEachIsNamed) {
  writeBytes(dir_ / "fine.png", pictureBytes("png", 1));
  writeBytes(dir_ / "cut.jpg", cutJpeg());
  writeBytes(dir_ / "noise.heic", patternBytes(500, 9));
  writeBytes(dir_ / "noise.png", patternBytes(500, 9));
  fs::copy_file(phonePicture("upright.avif"), dir_ / "phone.avif");
  // `where` labels a failure, `text` is the whole manifest, and `named` holds the start of each
  // line the errors must contain.
  struct Case {
    const char* where;
    std::string text;
    std::vector<std::string> named;
  };
  // The text ends inside an `[[items]]` table, so whatever is appended must open a table of its
  // own. A top-level key such as `exit_banner` has to go in front, or TOML would read it as part
  // of the item. fine.png is items[0], so the first item a case adds is items[1] and the second
  // items[2].
  const std::string title = "title = \"T\"\n[[items]]\nfile = \"fine.png\"\n";
  const Case cases[] = {
      {"an item", title + "[[items]]\nfile = \"phone.avif\"\n[[items]]\nfile = \"cut.jpg\"\n",
       {"items[2].file: cut.jpg: JPEG datastream contains no image"}},
      {"two items", title + "[[items]]\nfile = \"noise.heic\"\n[[items]]\nfile = \"cut.jpg\"\n",
       {"items[1].file: noise.heic: ", "items[2].file: cut.jpg: "}},
      {"the background", title + "[background]\npicture = \"noise.png\"\n", {"background.picture: noise.png: "}},
      {"the logo", title + "[logo]\nfile = \"noise.heic\"\n", {"logo.file: noise.heic: "}},
      {"the exit banner", "exit_banner = \"cut.jpg\"\n" + title, {"exit_banner: cut.jpg: "}},
      {"a mask", title + "[[masks]]\nfile = \"noise.png\"\n", {"masks[0].file: noise.png: "}},
  };
  for (const Case& c : cases) {
    const RunResult result = buildManifest(c.text);
    EXPECT_EQ(result.status, 1) << c.where;
    EXPECT_NE(result.errors.find("saver.toml: the show cannot read these pictures:"), std::string::npos)
        << c.where << "\n" << result.errors;
    for (const std::string& named : c.named) {
      // The newline and two spaces are part of the match: each picture gets an indented line of
      // its own, under its place in the manifest. With two bad items both must be listed, so the
      // build may not stop at the first.
      EXPECT_NE(result.errors.find("\n  " + named), std::string::npos) << c.where << "\n" << result.errors;
    }
    EXPECT_FALSE(fs::exists(output())) << c.where;
  }
  // The same phone.avif stood in the first failing case. Built without the cut JPEG it succeeds
  // and prints no error, so it was not what stopped that build.
  const RunResult fine = buildManifest(title + "[[items]]\nfile = \"phone.avif\"\n");
  EXPECT_EQ(fine.status, 0) << fine.errors;
  EXPECT_EQ(fine.errors, "");
}

TEST(PictureDecoderTest, RequestsCarryAnyFileNameAndRepliesMustAnswerThePicturesAsked) {
  // A space, a slash, a line break and bytes that are not UTF-8 must all survive, so a request
  // cannot be split at line ends or treated as text. The capitals in .HEIC must come back
  // unchanged too.
  const std::vector<PictureFile> pictures = {
      {"a b/c.jpg", ".jpg"}, {"line\nbreak.heic", ".HEIC"}, {std::string("\xFF\xFE.png"), ".png"}};
  const std::vector<PictureFile> parsed = ParseDecodeRequest(EncodeDecodeRequest(pictures));
  ASSERT_EQ(parsed.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(parsed[i].path, pictures[i].path);
    EXPECT_EQ(parsed[i].extension, pictures[i].extension);
  }
  // In any order, some not (yet) answered.
  const auto reasons = ParseDecodeReplies(EncodeDecodeReply(2, "cut short") + EncodeDecodeReply(0, ""), 3);
  // An empty reason means the picture can be read, and no value at all means no answer has come
  // for it. The two must stay apart, or an unanswered picture would pass as a readable one.
  EXPECT_EQ(reasons[0], std::optional<std::string>(""));
  EXPECT_EQ(reasons[1], std::nullopt);
  EXPECT_EQ(reasons[2], std::optional<std::string>("cut short"));
  // For three pictures the valid indexes are 0 to 2. Refused are index 3, an index with no reason
  // after it, an index that is no number, a negative one, and a reason without its closing zero
  // byte. The lengths are spelled out because a plain literal would stop at its first zero byte.
  for (const std::string& bad : {EncodeDecodeReply(3, ""), std::string("1\0", 2), std::string("x\0\0", 3),
                                 std::string("-1\0\0", 4), std::string("0\0no end", 8)}) {
    EXPECT_THROW(ParseDecodeReplies(bad, 3), std::runtime_error) << bad;
  }
  // One closed field is not a whole request: a picture takes an extension and a path.
  EXPECT_THROW(ParseDecodeRequest(std::string(".jpg\0", 5)), std::runtime_error);
}

TEST(PictureDecoderTest, TheDecoderAnswersForEachPictureAndRefusesWhatIsNoRequest) {
  lumagrove::testing::TempDir dir;
  writeBytes(dir / "fine.png", pictureBytes("png", 1));
  writeBytes(dir / "cut.jpg", cutJpeg());
  std::istringstream request(EncodeDecodeRequest({{dir / "cut.jpg", ".jpg"},
                                                  {dir / "fine.png", ".png"},
                                                  {phonePicture("upright.heic"), ".heic"},
                                                  {dir / "missing.webp", ".webp"}}));
  std::ostringstream replies;
  // The status tells whether the request was understood, not whether the pictures are good: it is
  // 0 although two of the four cannot be read.
  EXPECT_EQ(AnswerDecodeRequest(request, replies), 0);
  const auto reasons = ParseDecodeReplies(replies.str(), 4);
  EXPECT_EQ(reasons[0], std::optional<std::string>("JPEG datastream contains no image"));
  EXPECT_EQ(reasons[1], std::optional<std::string>(""));
  EXPECT_EQ(reasons[2], std::optional<std::string>(""));
  // A file that is not there becomes that picture's reason, and the other pictures still get their
  // answers.
  EXPECT_EQ(reasons[3], std::optional<std::string>("cannot be opened"));
  // Text without a closing zero byte is no request. That gives status 2 and no output at all, so a
  // caller cannot mistake it for a reply.
  std::istringstream noRequest(std::string("no end", 6));
  std::ostringstream none;
  EXPECT_EQ(AnswerDecodeRequest(noRequest, none), 2);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace lumagrove::lumapack
