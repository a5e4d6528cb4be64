// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <sstream>

#include "base/version.h"
#include "audio.h"
#include "commands.h"
#include "file_signatures.h"
#include "drawing_commands.h"
#include "effect.h"
#include "folder_manifest.h"
#include "files.h"
#include "picture_files.h"
#include "manifest.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "run_lumapack.h"

namespace lumagrove::lumapack {
namespace {

using lumagrove::testing::pictureBytes;
using lumagrove::testing::readBytes;
using lumagrove::testing::readText;
using lumagrove::testing::TempDir;
using lumagrove::testing::writeBytes;
using lumagrove::testing::writeText;

// A manifest that uses every key, with its files.
class LumapackTest : public ::testing::Test {
 protected:
  // The files cover the cases the tests need: an engine of 4096 bytes that fixes where the package
  // starts, an upper-case extension, an empty melody, a large clip, and scan.tiffxx with an
  // extension too long to be stored.
  void SetUp() override {
    files_ = {
        {"engine", lumagrove::testing::patternBytes(4096, 1)},
        {"photo.jpg", pictureBytes("jpg", 2)},
        {"anim.GIF", lumagrove::testing::tinyGif()},
        {"clip.mpeg", lumagrove::testing::patternBytes(600000, 4)},
        {"mask.png", pictureBytes("png", 5)},
        {"ding.wav", lumagrove::testing::patternBytes(800, 6)},
        {"song.mp3", lumagrove::testing::patternBytes(9000, 7)},
        {"tune.ogg", {}},
        {"bg.jpg", pictureBytes("jpg", 8)},
        {"logo.png", pictureBytes("png", 9)},
        {"preview.bmp", lumagrove::testing::patternBytes(400, 10)},
        {"banner.bmp", lumagrove::testing::patternBytes(450, 11)},
        {"bye.png", pictureBytes("png", 12)},
        {"flash.ocx", lumagrove::testing::patternBytes(100, 13)},
        {"scan.tiffxx", lumagrove::testing::patternBytes(10, 14)},
    };
    for (const auto& [name, bytes] : files_) writeBytes(dir_ / name, bytes);
  }

  // Overwrites the same saver.toml each time and returns its path. The messages that the tests
  // expect begin with this file name and a line number.
  std::filesystem::path manifest(const std::string& text) {
    writeText(dir_ / "saver.toml", text);
    return dir_ / "saver.toml";
  }

  // Runs the whole command on the given text with the engine from SetUp. The result lands at
  // output(), which a later build in the same test replaces.
  RunResult build(const std::string& text) {
    return runLumapack({"build", manifest(text).string(), "-o", output().string(), "--engine",
                        (dir_ / "engine").string()});
  }

  std::filesystem::path output() const { return dir_ / "saver.scr"; }

  // Reads the finished file with the package reader, so the tests compare what was really stored
  // and not what the build had planned.
  Package readOutput() {
    FileSource source(output().string());
    return readPackage(source);
  }

  TempDir dir_;
  // Kept after writing so that the extracted files and the engine can be compared with their
  // source bytes.
  std::map<std::string, std::vector<uint8_t>> files_;
};

// A raw string, so the \r\n in translations reaches the TOML reader as an escape and becomes a
// real line break there. The first item's mask = 0 and entry_sound = 0 point to the first entry of
// their lists, counted from 0.
const char* kFullManifest = R"(
title = "Lumagrove Tést"
about = "About text"
website = "https://example.org/"
f1_link = "https://example.org/help"
exit_link = "https://example.org/bye"
banner_link = "https://example.org/banner"
exit_banner_link = "https://example.org/exit"
translations = "Screen Saver\r\nAbout=Info"
standalone_allowed = false
intro_item = true
mute_video = true
allow_custom_playlist = true
hide_tabs = ["sound", "behavior"]
flash_control = "flash.ocx"
preview = "preview.bmp"
config_banner = "banner.bmp"
exit_banner = "bye.png"

[defaults]
seconds = 12
display_order = "random"
stretch = 5
effect_speed = 3
effects = [1, 22, 120]
loop = false
mute = true
shuffle_melody = true
desktop_start = true
play_one_random = true
exit_mouse_move = false
exit_mouse_button = false
exit_keyboard = false
exit_esc = true
disable_two_monitors = true

[background]
color = "#102030"
color2 = -15
gradient_style = 7
desktop = true
random_colors = true
random_gradient = true
renew = true
picture = "bg.jpg"
picture_mode = "center"

[logo]
file = "logo.png"
position = 8
offset_x = -4
offset_y = 9
transparent_color = "#FF00FF"

[[masks]]
file = "mask.png"

[[entry_sounds]]
file = "ding.wav"
compress = false

[[melodies]]
file = "song.mp3"

[[melodies]]
file = "tune.ogg"
compress = false

[[items]]
file = "photo.jpg"
seconds = 4
stretch = 3
mask = 0
entry_sound = 0
mirror = true
grayscale = true
effects = [5, 6]
effect_speed = 10
[items.caption]
text = "Hello, world"
font = "DejaVu Sans"
size = 30
bold = true
italic = true
color = "#FFFFFF"
box_color = 255
position = 4
offset_x = 3
offset_y = -3
transparent = true
multi_line = true
shadow = true

[[items]]
file = "anim.GIF"

[[items]]
file = "clip.mpeg"
compress = false
)";

// Each value in the manifest differs from what a missing key would give wherever possible, and the
// second item, which sets nothing but its file, shows the values stored for keys left out.
TEST_F(LumapackTest, BuildThenReadShowsTheManifestsValues) {
  auto result = build(kFullManifest);
  ASSERT_EQ(result.status, 0) << result.errors;
  Package package = readOutput();
  const auto& d = package.directory;
  // The package follows the engine directly, so its start equals the engine's 4096 bytes.
  EXPECT_EQ(package.packageStart(), 4096);
  // bytes() gives the text as stored. Here é is the single byte E9 instead of the two bytes it
  // takes in the UTF-8 manifest.
  EXPECT_EQ(package.string(kTitle).bytes(), "Lumagrove T\xE9st");  // stored as Windows-1252
  EXPECT_EQ(package.string(kExitBannerLink).bytes(), "https://example.org/exit");
  EXPECT_EQ(package.string(kTextTable).bytes(), "Screen Saver\r\nAbout=Info");
  // Effects are stored as one byte for each number: 1, 22 and 120 become 01, 16 and 78 in
  // hexadecimal. The explicit length 3 makes the comparison independent of any terminator.
  EXPECT_EQ(package.string(kDefaultEffects).bytes(), std::string("\x01\x16\x78", 3));
  EXPECT_FALSE(d.StandaloneAllowed);
  EXPECT_TRUE(d.IntroItem && d.MuteVideo && d.AllowCustomPlaylist);
  EXPECT_TRUE(d.HideSoundTab && d.HideBehaviorTab);
  // The tabs that hide_tabs does not name must stay visible.
  EXPECT_FALSE(d.HideGeneralTab || d.HidePositionTab || d.HideEffectsTab);
  EXPECT_EQ(d.DefaultSeconds, 12);
  // The name "random" is stored as the number 1, just as "center" for the background picture is
  // stored as 2 further down.
  EXPECT_EQ(d.DefaultDisplayOrder, 1);
  EXPECT_EQ(d.DefaultStretch, 5);
  EXPECT_EQ(d.DefaultEffectSpeed, 3);
  EXPECT_FALSE(d.DefaultLoop);
  EXPECT_TRUE(d.DefaultMute && d.DefaultShuffleMelody && d.DefaultDesktopStart && d.DefaultPlayOneRandom);
  EXPECT_FALSE(d.DefaultExitMouseMove || d.DefaultExitMouseButton || d.DefaultExitKeyboard);
  EXPECT_TRUE(d.DefaultExitESC && d.DefaultDisableTwoMonitors);
  EXPECT_EQ(d.BackgroundColor, 0x00302010);  // #RRGGBB becomes 0x00BBGGRR
  // A colour given as a number is stored as it is, even a negative one; the reordering of its
  // bytes applies to the "#RRGGBB" form.
  EXPECT_EQ(d.BackgroundColor2, -15);
  EXPECT_EQ(d.GradientStyle, 7);
  EXPECT_TRUE(d.DesktopBackground && d.RandomColors && d.RandomGradient && d.RenewBackground);
  EXPECT_EQ(d.BackgroundImageMode, 2);
  EXPECT_EQ(d.BackgroundExt, ".jpg");
  EXPECT_EQ(d.LogoExt, ".png");
  EXPECT_EQ(d.ExitBannerExt, ".png");
  EXPECT_EQ(d.LogoPosition, 8);
  EXPECT_EQ(d.LogoOffsetX, -4);
  EXPECT_EQ(d.LogoOffsetY, 9);
  EXPECT_EQ(d.LogoTransparentColor, 0x00FF00FF);

  // Stops the test when the count is wrong, because the lines below index into the list.
  ASSERT_EQ(package.items.size(), 3u);
  const auto& item = package.items[0];
  EXPECT_EQ(item.Extension, ".jpg");
  EXPECT_EQ(item.ItemSeconds, 4);
  EXPECT_EQ(item.ItemStretch, 3);
  EXPECT_EQ(item.MaskIndex, 0);
  EXPECT_EQ(item.EntrySoundIndex, 0);
  // The two switches mirror and grayscale share one number as bits, so both together give 5. Bold
  // and italic share CaptionStyle in the same way and give 6.
  EXPECT_EQ(item.PictureFlags, 1 | 4);
  EXPECT_EQ(item.ItemEffects, std::string("\x05\x06", 2));
  EXPECT_EQ(item.ItemEffectSpeed, 10);
  EXPECT_EQ(item.CaptionText, "Hello, world");
  EXPECT_EQ(item.CaptionFont, "DejaVu Sans");
  EXPECT_EQ(item.CaptionSize, 30);
  EXPECT_EQ(item.CaptionStyle, 2 | 4);
  EXPECT_EQ(item.CaptionColor, 0x00FFFFFF);
  EXPECT_EQ(item.CaptionBoxColor, 255);
  EXPECT_EQ(item.CaptionPosition, 4);
  EXPECT_EQ(item.CaptionOffsetX, 3);
  EXPECT_EQ(item.CaptionOffsetY, -3);
  EXPECT_TRUE(item.CaptionTransparent && item.CaptionMultiLine && item.CaptionShadow);
  // The extension keeps the case that the file name had.
  EXPECT_EQ(package.items[1].Extension, ".GIF");
  // -1 means that the item sets no value of its own; 0 could not say so, because it is a valid
  // size mode and also the first mask.
  EXPECT_EQ(package.items[1].ItemStretch, -1);
  EXPECT_EQ(package.items[1].MaskIndex, -1);
  EXPECT_EQ(package.items[1].ItemEffectSpeed, -1);
  // StoredSize tells the two forms apart: above 0 it belongs to compressed data, and 0 marks a
  // file stored raw, as compress = false asks for the third item.
  EXPECT_GT(package.items[1].StoredSize, 0);  // compressed by default
  EXPECT_EQ(package.items[2].Extension, ".mpeg");
  EXPECT_EQ(package.items[2].StoredSize, 0);  // raw on request
  EXPECT_EQ(package.masks.at(0).MaskKind, 1);
  EXPECT_EQ(package.entrySounds.at(0).Extension, ".wav");
  ASSERT_EQ(package.melodies.size(), 2u);
  // tune.ogg is an empty file, and it still gets its record and its place in the list.
  EXPECT_EQ(package.melodies[1].Extension, ".ogg");
}

// Compares each extracted file with the source bytes, over raw and compressed storage and over
// every kind of part that the full manifest uses.
TEST_F(LumapackTest, ExtractGivesBackByteIdenticalFiles) {
  ASSERT_EQ(build(kFullManifest).status, 0);
  auto result = runLumapack({"extract", output().string(), (dir_ / "out").string()});
  ASSERT_EQ(result.status, 0) << result.errors;
  // Names are made from the kind of part, a number from 001 where there can be several, and the
  // stored extension. The original file names are not used, so photo.jpg comes back as
  // item-001.jpg.
  const std::pair<const char*, const char*> expected[] = {
      {"item-001.jpg", "photo.jpg"},       {"item-002.GIF", "anim.GIF"},   {"item-003.mpeg", "clip.mpeg"},
      {"mask-001.png", "mask.png"},        {"entry-sound-001.wav", "ding.wav"},
      {"melody-001.mp3", "song.mp3"},      {"melody-002.ogg", "tune.ogg"}, {"background.jpg", "bg.jpg"},
      {"logo.png", "logo.png"},            {"preview.bmp", "preview.bmp"}, {"config-banner.bmp", "banner.bmp"},
      {"exit-banner.png", "bye.png"},      {"flash-control.ocx", "flash.ocx"},
  };
  for (const auto& [extracted, original] : expected) {
    EXPECT_EQ(readBytes(dir_ / "out" / extracted), files_.at(original)) << extracted;
  }
  // The folder holds exactly the 13 files of the table, so nothing beyond the stored parts, such
  // as the engine, is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), std::size(expected));
}

// The result has to run as a program, which takes both the engine's unchanged bytes at its start
// and the owner's execute permission.
TEST_F(LumapackTest, OutputIsExecutableAndStartsWithTheEngine) {
  ASSERT_EQ(build(kFullManifest).status, 0);
  auto bytes = readBytes(output());
  // Ensures that the file is longer than the engine, since std::equal below reads 4096 bytes from
  // it without checking its end.
  ASSERT_GT(bytes.size(), 4096u);
  EXPECT_TRUE(std::equal(files_["engine"].begin(), files_["engine"].end(), bytes.begin()));
  auto permissions = std::filesystem::status(output()).permissions();
  EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

TEST_F(LumapackTest, InspectShowsEveryPartAsTextAndJson) {
  ASSERT_EQ(build(kFullManifest).status, 0);
  auto text = runLumapack({"inspect", output().string()});
  ASSERT_EQ(text.status, 0) << text.errors;
  // The text form adds names to the effect numbers and writes line breaks as escapes, so each
  // value stays on its line. The transparent colour appears as a decimal number: 16711935 is
  // 0x00FF00FF.
  for (const char* expected : {"ItemCount: 3", "title: \"Lumagrove T\u00E9st\"",
                               "default_effects: [1 \"Slide From Up Left\", 22 \"Blinds Slide Left\", "
                               "120 \"Fade Unfold From Bottom\"]",
                               "ItemEffects: [5 \"Slide From Left\", 6 \"Slide From Right\"]",
                               "CaptionText: \"Hello, world\"", "MaskKind: 1",
                               "translations: \"Screen Saver\\r\\nAbout=Info\"", "LogoTransparentColor: 16711935"}) {
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected;
  }
  auto json = runLumapack({"inspect", output().string(), "--json"});
  ASSERT_EQ(json.status, 0);
  // In JSON each effect is an object with its number and name, in the order in which the package
  // stores them.
  for (const char* expected : {"\"ItemCount\": 3", "\"items\": [",
                               "\"ItemEffects\": [{\"number\": 5, \"name\": \"Slide From Left\"}, "
                               "{\"number\": 6, \"name\": \"Slide From Right\"}]",
                               "\"StandaloneAllowed\": false", "\"package_start\": 4096"}) {
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected;
  }
}

// Texts in the scripts users write in: the title, about text, a caption and
// a link come back from inspect as they were written.
TEST_F(LumapackTest, TextsInAnyScriptComeBackThroughInspect) {
  const struct {
    const char* script;
    const char* title;
    const char* about;
    const char* caption;
    const char* link;
  } cases[] = {
      {"Cyrillic", "Отпуск 2024", "Фотографии с моря", "Закат", "https://пример.рф/отпуск"},
      {"Polish", "Łódź nocą", "Zdjęcia z wakacji", "Żółć i zieleń", "https://example.pl/łódź"},
      {"Greek", "Καλοκαίρι", "Φωτογραφίες από την Ελλάδα", "Ηλιοβασίλεμα", "https://example.gr/θάλασσα"},
      {"Japanese", "東京の夜", "旅行の写真", "さくら", "https://example.jp/東京"},
      {"Arabic", "رحلة إلى البحر", "صور من العطلة", "غروب الشمس", "https://example.com/بحر"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The texts hold no quote and no backslash, so they can be put between the TOML quotes as they
    // are.
    const std::string manifest = std::string("title = \"") + c.title + "\"\nabout = \"" + c.about +
                                 "\"\nwebsite = \"" + c.link + "\"\n[[items]]\nfile = \"photo.jpg\"\n[items.caption]\ntext = \"" +
                                 c.caption + "\"\n";
    const RunResult built = build(manifest);
    ASSERT_EQ(built.status, 0) << built.errors;
    // JSON output is compared with the same UTF-8 text that went into the manifest, for the title,
    // the about text and the link as well as for the caption, which is stored in the item's own
    // record.
    const RunResult json = runLumapack({"inspect", output().string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.errors;
    for (const std::string expected : {std::string("\"title\": \"") + c.title + "\"",
                                       std::string("\"about\": \"") + c.about + "\"",
                                       std::string("\"website\": \"") + c.link + "\"",
                                       std::string("\"CaptionText\": \"") + c.caption + "\""}) {
      EXPECT_NE(json.out.find(expected), std::string::npos) << expected;
    }
    // text() gives the title decoded to UTF-8, unlike bytes(), and must return what the manifest
    // said in every script.
    EXPECT_EQ(readOutput().string(kTitle).text(), c.title);
  }
}

TEST_F(LumapackTest, InspectAndExtractRefuseAFileWithoutAPackage) {
  // The engine file alone serves as input: a readable file to which no package was appended.
  for (const auto& command : {std::vector<std::string>{"inspect", (dir_ / "engine").string()},
                              std::vector<std::string>{"extract", (dir_ / "engine").string(), (dir_ / "x").string()}}) {
    auto result = runLumapack(command);
    // Status 1 stands for work that failed on its input; wrong use of the command line gives 2.
    EXPECT_EQ(result.status, 1) << command[0];
    EXPECT_NE(result.errors.find("holds no valid package"), std::string::npos) << result.errors;
  }
  // The refusal comes before extract creates its target folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
  // A file that is not there gets a message of its own, so it is not mistaken for one without a
  // package.
  auto missing = runLumapack({"inspect", (dir_ / "missing").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("cannot open"), std::string::npos);
}

// One part with an unusable name must not stop the rest: the climbing item and the logo are
// skipped and reported, the good item is still written, and the status is 1 because the result is
// incomplete.
TEST_F(LumapackTest, ExtractNeverWritesOutsideItsFolder) {
  // A hostile package: extensions that would climb out of the folder.
  PackagePlan plan;
  // The plan is filled by hand because the manifest reader refuses such an extension, so the build
  // command could not produce this package.
  ItemRecord climbing;
  climbing.Extension = "/../x";
  plan.items.emplace_back(climbing, StoredInput{std::vector<uint8_t>{1, 2, 3}});
  ItemRecord fine;
  fine.Extension = ".png";
  plan.items.emplace_back(fine, StoredInput{std::vector<uint8_t>{4, 5}});
  plan.directory.LogoExt = "/../y";
  plan.logo = StoredInput{std::vector<uint8_t>{6}};
  auto hostile = lumagrove::testing::writeProgramWithPackage(dir_ / "hostile", plan);
  // The target lies two levels down, so a file that climbed out of it would still land inside the
  // temporary folder, where the checks below can find it.
  std::filesystem::create_directories(dir_ / "nest" / "out");
  auto result = runLumapack({"extract", hostile.string(), (dir_ / "nest" / "out").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("item-001: skipped"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("logo: skipped"), std::string::npos) << result.errors;
  // The second item keeps the number 002 although the first was skipped, since numbers follow the
  // place in the package.
  EXPECT_EQ(readBytes(dir_ / "nest" / "out" / "item-002.png"), (std::vector<uint8_t>{4, 5}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nest" / "x"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nest" / "y"));
  // Counts what lies beside the target: nest may hold the folder out and nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "nest"), {}), 1);
}

// Both ways of storing are tried, because raw and compressed data may be written by different code
// and each has to replace a link at its target name.
TEST_F(LumapackTest, ExtractReplacesLinksInItsFolderAndNeverWritesThroughThem) {
  // One raw and one compressed stored file, each with a link at its name that
  // points at a file outside the folder.
  PackagePlan plan;
  ItemRecord raw;
  raw.Extension = ".png";
  // The false asks for raw storage; the logo below leaves the argument out and is compressed.
  plan.items.emplace_back(raw, StoredInput{std::vector<uint8_t>{1, 2, 3}, false});
  plan.directory.LogoExt = ".png";
  plan.logo = StoredInput{std::vector<uint8_t>{4, 5, 6}};
  auto file = lumagrove::testing::writeProgramWithPackage(dir_ / "linked", plan);
  std::filesystem::create_directories(dir_ / "out");
  const std::vector<uint8_t> precious{'k', 'e', 'e', 'p'};
  // The links carry the very names that extract is going to use, so it meets them when it creates
  // its files.
  for (const char* name : {"item-001.png", "logo.png"}) {
    auto victim = dir_ / (std::string("victim-") + name);
    writeBytes(victim, precious);
    std::filesystem::create_symlink(victim, dir_ / "out" / name);
  }
  auto result = runLumapack({"extract", file.string(), (dir_ / "out").string()});
  ASSERT_EQ(result.status, 0) << result.errors;
  // The files that the links pointed to must still hold their own four bytes.
  EXPECT_EQ(readBytes(dir_ / "victim-item-001.png"), precious);
  EXPECT_EQ(readBytes(dir_ / "victim-logo.png"), precious);
  for (const auto& [name, bytes] : {std::pair{"item-001.png", std::vector<uint8_t>{1, 2, 3}},
                                    std::pair{"logo.png", std::vector<uint8_t>{4, 5, 6}}}) {
    // A regular file with the extracted bytes now stands where the link was; checking the content
    // alone would not reveal a write through the link.
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "out" / name)) << name;
    EXPECT_EQ(readBytes(dir_ / "out" / name), bytes) << name;
  }
}

// One manifest with a single mistake and a part of the message that it has to cause.
struct BadManifest {
  const char* name;
  // A std::string and not a plain pointer, because some texts are put together at start-up from
  // repeated characters.
  std::string text;
  const char* message;  // the error names the line and the field
};

const BadManifest kBadManifests[] = {
    {"unknown top-level key", "title = \"T\"\ncolour = 3\n", "saver.toml:2: colour: unknown key"},
    {"unknown item key", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\nsecs = 3\n",
     "saver.toml:4: items[0].secs: unknown key"},
    {"unknown caption key", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\n[items.caption]\nbolt = true\n",
     "saver.toml:5: items[0].caption.bolt: unknown key"},
    {"missing file", "title = \"T\"\n[[items]]\nfile = \"nope.jpg\"\n", "saver.toml:3: items[0].file: no such file"},
    {"item without a file", "title = \"T\"\n[[items]]\nseconds = 3\n", "items[0].file: is required"},
    {"seconds out of range", "title = \"T\"\n[defaults]\nseconds = 0\n",
     "saver.toml:3: defaults.seconds: 0 is out of range 1..60"},
    {"effect out of range", "title = \"T\"\n[defaults]\neffects = [1, 121]\n",
     "saver.toml:3: defaults.effects: effect numbers run from 1 to 120"},
    {"gradient out of range", "title = \"T\"\n[background]\ngradient_style = 9\n",
     "background.gradient_style: 9 is out of range 1..8"},
    {"caption longer than its field", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\n[items.caption]\ntext = \"" +
                                          std::string(252, 'x') + "\"\n",
     "saver.toml:5: items[0].caption.text: is 252 characters long; the field holds 251"},
    {"file without an extension", "title = \"T\"\n[[items]]\nfile = \"clip.mpeg\"\n[[items]]\nfile = \"engine\"\n",
     "items[1].file: the file name must end in a dot"},
    {"extension too long", "title = \"T\"\n[[items]]\nfile = \"scan.tiffxx\"\n",
     "saver.toml:3: items[0].file: the file name must end in a dot and 1 to 4 letters or digits"},
    {"mask index past the masks", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\nmask = 0\n",
     "saver.toml:4: items[0].mask: 0 is out of range -1..-1"},
    {"mask of an unknown kind", "title = \"T\"\n[[masks]]\nfile = \"photo.jpg\"\n",
     "masks[0].file: a mask is a .bmp, .png or .gif picture"},
    {"caption in any script longer than its field",
     "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\n[items.caption]\ntext = \"" + [] {
       std::string text;
       // Each of these is one character but three bytes in UTF-8, so the text is 756 bytes long.
       // The message still has to speak of 252, which shows that the limit counts characters and
       // not bytes.
       for (int i = 0; i < 252; ++i) text += "\u6771";
       return text;
     }() + "\"\n",
     "saver.toml:5: items[0].caption.text: is 252 characters long; the field holds 251"},
    {"no title", "about = \"x\"\n", "title: is required"},
    {"line break in the title", "title = \"My\\nSaver\"\n", "saver.toml:1: title: must not hold a line break"},
    {"tab in the title", "title = \"My\\tSaver\"\n", "saver.toml:1: title: must not hold a line break"},
    {"wrong type", "title = \"T\"\n[defaults]\nloop = 1\n", "saver.toml:3: defaults.loop: must be true or false"},
    {"bad colour", "title = \"T\"\n[background]\ncolor = \"red\"\n", "background.color: must be \"#RRGGBB\""},
    {"bad order name", "title = \"T\"\n[defaults]\ndisplay_order = \"sorted\"\n",
     "defaults.display_order: must be one of"},
    {"unknown tab", "title = \"T\"\nhide_tabs = [\"colours\"]\n", "saver.toml:2: hide_tabs: each name must be"},
    {"misspelt effect", "title = \"T\"\n[defaults]\neffects = [\n  \"Crossfade\",\n  \"Zoom Inn\",\n]\n",
     "saver.toml:5: defaults.effects: \"Zoom Inn\" is no effect's name or family: `lumapack effects` lists them"},
    {"unknown family in an item", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\neffects = [\"wipes\"]\n",
     "saver.toml:4: items[0].effects: \"wipes\" is no effect's name or family"},
    {"effect neither number nor name", "title = \"T\"\n[defaults]\neffects = [1.5]\n",
     "saver.toml:3: defaults.effects: each effect is a number, a name or a family"},
    {"effects not a list", "title = \"T\"\n[defaults]\neffects = \"all\"\n",
     "saver.toml:3: defaults.effects: must be a list of effects"},
    {"unknown size mode", "title = \"T\"\n[defaults]\nstretch = \"fill\"\n",
     "saver.toml:3: defaults.stretch: must be one of \"fit\", \"stretch\", \"unchanged\", \"unchanged random\", "
     "\"fit if larger\", \"fit if larger random\" or their number 0..5"},
    {"size mode number out of range", "title = \"T\"\n[defaults]\nstretch = -1\n",
     "saver.toml:3: defaults.stretch: -1 is out of range 0..5"},
    {"item size mode out of range", "title = \"T\"\n[[items]]\nfile = \"photo.jpg\"\nstretch = -2\n",
     "saver.toml:4: items[0].stretch: -2 is out of range -1..5"},
    {"TOML syntax", "title = \"T\"\n[[items]\n", "saver.toml:2:"},
};

// Every manifest is built in the same folder, and none of the failed builds may leave an output,
// neither the finished file nor one still being written.
TEST_F(LumapackTest, BadManifestsStopWithTheLineAndFieldAndWriteNothing) {
  for (const auto& bad : kBadManifests) {
    SCOPED_TRACE(bad.name);
    auto result = build(bad.text);
    EXPECT_EQ(result.status, 1);
    // Looks for the message as a part of the error output, so a case may leave out the file name
    // or the end of the message.
    EXPECT_NE(result.errors.find(bad.message), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(output()));
  }
  // Looks over the whole folder once after all the cases, so an unfinished .part file from any one
  // of them would be found.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

// A warning goes to the error output but leaves the status at 0 and the output written. Of the
// five links, the ftp and the file address are named.
TEST_F(LumapackTest, LinksThatWillNeverBeOpenedAreWarnedOfAndTheBuildGoesOn) {
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
  auto result = build("title = \"Links\"\nwebsite = \"example.org\"\nexit_link = \"ftp://example.org/x\"\n"
                      "f1_link = \"file:///etc/passwd\"\nbanner_link = \"https://example.org\"\n"
                      "exit_banner_link = \"\"\n[[items]]\nfile = \"a.png\"\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(std::filesystem::exists(output()));
  EXPECT_NE(result.errors.find("warning: exit_link \"ftp://example.org/x\" will never be opened"), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("warning: f1_link \"file:///etc/passwd\""), std::string::npos) << result.errors;
  // Without a scheme the address is opened with http; an empty link is no link.
  for (const char* fine : {"website", "banner_link", "exit_banner_link"}) {
    // Searching for the bare key is enough, because a warning names the key it is about. The
    // search for banner_link also covers exit_banner_link, whose name contains it.
    EXPECT_EQ(result.errors.find(fine), std::string::npos) << result.errors;
  }
}

// The comparison takes in the whole error output, so it also proves that the picture at place 0
// causes no warning and that the warnings follow the order of the items.
TEST_F(LumapackTest, AnItemOfAKindNoShowPlaysIsWarnedOf) {
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
  // The content does not matter here, since the warning is about the kind that the extension
  // names.
  for (const char* name : {"drawing.svg", "song.mp3"}) writeText(dir_ / name, "x");
  auto result = build("title = \"Odd\"\n[[items]]\nfile = \"a.png\"\n[[items]]\nfile = \"drawing.svg\"\n"
                      "[[items]]\nfile = \"song.mp3\"\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "lumapack: warning: items[1] (.svg) is no picture, animation, video or Flash movie a show plays: "
            "the show will skip it\n"
            "lumapack: warning: items[2] (.mp3) is no picture, animation, video or Flash movie a show plays: "
            "the show will skip it\n");
}

// Real files of every container the players take, made by ffmpeg; and
// what they refuse.
TEST(ContainerSignaturesTest, TheContainersThePlayersTakeAndNothingElse) {
  // The media files are made afresh in a folder of this test, so the check meets what a real
  // encoder writes and not headers typed in by hand.
  lumagrove::testing::TempDir dir;
  struct Case {
    const char* file;
    // Also serves as the switch between the two ways of making a file: an empty list means that
    // the test writes the bytes itself.
    std::vector<std::string> made;  // ffmpeg's arguments after its input; empty: written below
    bool playable;
  };
  // A fifth of a second of sound, and below it three small frames of video, keep the encoding of
  // sixteen files short.
  const std::vector<std::string> tone = {"-f", "lavfi", "-i", "sine=d=0.2"};
  const std::vector<std::string> clip = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-frames:v", "3"};
  const Case cases[] = {
      {"a.aac", tone, true},  {"a.aiff", tone, true}, {"a.wma", tone, true},  {"a.flac", tone, true},
      {"a.m4a", tone, true},  {"a.mp3", tone, true},  {"a.ogg", tone, true},  {"a.wav", tone, true},
      {"v.avi", clip, true},  {"v.flv", clip, true},  {"v.mkv", clip, true},  {"v.mp4", clip, true},
      {"v.mpg", clip, true},  {"v.ts", clip, true},   {"v.m2v", clip, true},  {"v.wmv", clip, true},
      {"noise.mp3", {}, false}, {"notes.mp4", {}, false},
  };
  for (const Case& c : cases) {
    const auto path = dir / c.file;
    if (c.made.empty()) {
      writeText(path, std::string(c.file) == "noise.mp3" ? std::string(300, '\x11') : "a text file named as a clip");
    } else {
      // ffmpeg chooses the container from the extension of the output name, which is why one list
      // of arguments serves every kind of sound file.
      std::vector<std::string> command = {"ffmpeg", "-v", "error", "-y"};
      command.insert(command.end(), c.made.begin(), c.made.end());
      command.push_back(path.string());
      // Needs ffmpeg on the machine and stops at the first file that it cannot make.
      ASSERT_EQ(lumagrove::testing::runProgram(command), 0) << c.file;
    }
    // The decision rests on the first bytes of the file. The two refused files have names that
    // look right, so the extension cannot be what counts.
    EXPECT_EQ(InPlayableContainer(FileStart(path)), c.playable) << c.file;
  }
  // A standard MIDI file begins with these four letters, and they are enough for the check without
  // any more of the file.
  std::string midi = "MThd";
  EXPECT_TRUE(InPlayableContainer(midi));
}

// The files have fitting extensions but hold text, so the check by kind lets them through and the
// check of their first bytes has to catch them.
TEST_F(LumapackTest, SoundsAndClipsThePlayersWouldRefuseAreWarnedOf) {
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
  writeText(dir_ / "clip.webm", "a text file named as a clip");
  writeText(dir_ / "song.mp3", "a text file named as a song");
  writeText(dir_ / "ding.wav", "a text file named as a sound");
  auto result = build("title = \"Odd\"\n[[items]]\nfile = \"a.png\"\n[[items]]\nfile = \"clip.webm\"\n"
                      "[[melodies]]\nfile = \"song.mp3\"\n[[entry_sounds]]\nfile = \"ding.wav\"\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  // Each list has its own consequence in the message: an item is skipped, a melody ends the
  // playlist and an entry sound stays silent. The build still succeeds with all three.
  EXPECT_EQ(result.errors,
            "lumapack: warning: items[1] is in no container the show's players take: the show will skip it\n"
            "lumapack: warning: melodies[0] is in no container the show's players take: the playlist will end there\n"
            "lumapack: warning: entry_sounds[0] is in no container the show's players take: it will stay silent\n");
}

// The seconds of item 0 are fine because it is a picture, and item 2 sets none, so just item 1 is
// named.
TEST_F(LumapackTest, AVideoItemsTimeIsWarnedOfAsUnused) {
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
  // An MP4 file starts with a four-byte length, the word ftyp and a brand. The length 12 is given
  // because the text begins with zero bytes, and the literal is split because the f would
  // otherwise be read as another digit of \x18.
  writeText(dir_ / "clip.mp4", std::string("\0\0\0\x18" "ftypisom", 12) + "the rest not looked into");
  auto result = build("title = \"Clips\"\n[[items]]\nfile = \"a.png\"\nseconds = 3\n"
                      "[[items]]\nfile = \"clip.mp4\"\nseconds = 5\n[[items]]\nfile = \"clip.mp4\"\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "lumapack: warning: items[1].seconds is not used: a video item plays to the end of its clip\n");
  // The warning takes no item away: all three are in the package.
  EXPECT_NE(result.out.find("(3 items)"), std::string::npos) << result.out;
}

// An item's effects count only with its own speed; a link is checked as
// written, in any script.
TEST_F(LumapackTest, ItemEffectsWithoutTheirSpeedAndLinksInAnyScriptAreWarnedOf) {
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
  // The two items have the same effects and differ in effect_speed alone. The first is warned of
  // and the second is not, which ties the warning to the missing speed.
  auto result = build("title = \"T\"\nwebsite = \"ftp://пример.рф\"\n[[items]]\nfile = \"a.png\"\neffects = [5]\n"
                      "[[items]]\nfile = \"a.png\"\neffects = [5]\neffect_speed = 3\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "lumapack: warning: website \"ftp://пример.рф\" will never be opened: only http, https and mailto addresses are\n"
            "lumapack: warning: items[0].effects are not used without the item's own effect_speed: the settings' "
            "effects and speed apply to it\n");
}

// The manifest is valid and the engine file is missing, so the build fails after the point where a
// bad manifest would have stopped it. The earlier output must then still be there with its old
// content.
TEST_F(LumapackTest, AFailedBuildLeavesAnEarlierOutputAlone) {
  writeText(output(), "earlier");
  auto result = runLumapack({"build", manifest(kFullManifest).string(), "-o", output().string(), "--engine",
                             (dir_ / "no-engine").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("no-engine"), std::string::npos);
  EXPECT_EQ(readText(output()), "earlier");
}

// Four steps give five files, since the finished picture is painted once more at the end. The same
// holds below for eight steps and frame 9.
TEST_F(LumapackTest, EffectWritesEveryFrameAndTheCopiesItMade) {
  auto out = dir_ / "frames";
  auto result = runLumapack({"effect", "5", "--size", "64x48", "--steps", "4", "--out", out.string()});
  ASSERT_EQ(result.status, 0) << result.errors;
  for (int frame = 1; frame <= 5; ++frame) {  // four frames and the final repaint
    char name[32];
    // Frames count from 1 with four digits, so their names also sort in the order of play.
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(out / "frame-0006.png"));
  QImage last(QString::fromStdString((out / "frame-0005.png").string()));
  // The last frame must equal the new picture pixel for pixel. The loaded PNG is converted first
  // so that both images have the same pixel format when they are compared.
  EXPECT_EQ(last.convertToFormat(QImage::Format_ARGB32), generatedNewPicture({64, 48}));
  // Rectangles are listed as left, top, right, bottom. With a width of 64 and four steps the
  // picture moves 16 columns a frame, so frame 1 copies columns 48 to 64 of the new picture to
  // columns 0 to 16.
  std::string json = readText(out / "frames.json");
  EXPECT_NE(json.find("\"name\": \"Slide From Left\""), std::string::npos);
  // The first frame shows the new picture's right quarter at the left edge.
  EXPECT_NE(json.find("{\"frame\": 1, \"file\": \"frame-0001.png\", \"copies\": [{\"source\": \"new\", "
                      "\"from\": [48, 0, 64, 48], \"to\": [0, 0, 16, 48]}]}"),
            std::string::npos)
      << json;

  // The pictures can be given; a picture that cannot be read stops it.
  QImage red(10, 10, QImage::Format_ARGB32);
  red.fill(Qt::red);
  red.save(QString::fromStdString((dir_ / "red.png").string()));
  // Without --old the command uses its own generated picture for the start, while the given red
  // one is the target.
  auto given = runLumapack({"effect", "9", "--size", "40x30", "--steps", "8", "--out", (dir_ / "given").string(),
                            "--new", (dir_ / "red.png").string()});
  ASSERT_EQ(given.status, 0) << given.errors;
  QImage door(QString::fromStdString((dir_ / "given" / "frame-0009.png").string()));
  // The point in the middle of the 40x30 frame must be red at the end, which shows that the given
  // picture was used and not the generated one.
  EXPECT_EQ(door.pixel(20, 15), qRgb(255, 0, 0));
  // A picture that cannot be read is a failure of the work and gives 1. The next two lines are
  // mistakes in the arguments, an effect past 120 and a size that is no size, and give 2.
  EXPECT_EQ(runLumapack({"effect", "5", "--out", (dir_ / "x").string(), "--old", "/nonexistent.png"}).status, 1);
  EXPECT_EQ(runLumapack({"effect", "121", "--out", (dir_ / "x").string()}).status, 2);
  EXPECT_EQ(runLumapack({"effect", "5", "--size", "big", "--out", (dir_ / "x").string()}).status, 2);
}

// No command, an unknown command, a build without -o and an extract without a target folder are
// all refused by their arguments alone; the files named here need not exist.
TEST_F(LumapackTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(runLumapack({}).status, 2);
  EXPECT_EQ(runLumapack({"bake"}).status, 2);
  EXPECT_EQ(runLumapack({"build", "x.toml"}).status, 2);
  EXPECT_EQ(runLumapack({"extract", "x"}).status, 2);
}

// Help goes to standard output with status 0, whatever else the line holds;
// an option a command does not know is refused with its usage on standard
// error, never taken for a file name.
TEST_F(LumapackTest, HelpVersionAndUnknownOptions) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;     // standard output starts with this
    std::string errors;  // standard error holds this
  };
  // The help rows include one with a full build line before --help, which must print the usage and
  // not start the build. In the refused rows the unknown option stands before, after or in place
  // of the file name, with and without a value.
  const Case cases[] = {
      {{"--help"}, 0, "usage: lumapack build", ""},
      {{"-h"}, 0, "usage: lumapack build", ""},
      {{"--version"}, 0, std::string("lumapack ") + kVersion + "\n", ""},
      {{"render", "--help"}, 0, "usage: lumapack render FILE", ""},
      {{"build", "m.toml", "-o", "x", "--help"}, 0, "usage: lumapack build", ""},
      {{"uninstall", "-h"}, 0, "usage: lumapack uninstall NAME|TITLE\n", ""},
      {{"--verbose"}, 2, "", "unknown command --verbose"},
      {{"inspect", "--all", "x.scr"}, 2, "", "unexpected argument --all\nusage: lumapack inspect FILE"},
      {{"extract", "x.scr", "--force"}, 2, "", "usage: lumapack extract FILE DIR"},
      {{"install", "--user", "x.scr"}, 2, "", "usage: lumapack install FILE"},
      {{"uninstall", "--all"}, 2, "", "usage: lumapack uninstall NAME"},
      {{"build", "m.toml", "-o", "x", "--quiet=yes"}, 2, "", "usage: lumapack build"},
      {{"render", "x.scr", "-o", "x.mp4", "--speed", "2"}, 2, "", "usage: lumapack render"},
      {{"build", "m.toml", "-o", "x", "--quiet"}, 2, "", "usage: lumapack build"},
  };
  for (const auto& c : cases) {
    // Names the case in failure messages by its first argument; the test for an empty list keeps
    // the index valid.
    const std::string line = c.arguments.empty() ? "" : c.arguments[0] + " ...";
    const RunResult result = runLumapack(c.arguments);
    EXPECT_EQ(result.status, c.status) << line << result.errors;
    EXPECT_TRUE(result.out.starts_with(c.out)) << line << ": " << result.out;
    // Picks the stream that must stay empty: the error output after a success and standard output
    // after a refusal, so a script that reads one of them does not get the other's text.
    EXPECT_EQ(c.status == 0 ? result.errors : result.out, "") << line;
    EXPECT_NE(result.errors.find(c.errors), std::string::npos) << line << ": " << result.errors;
  }
}

// Comparing every pair in both directions checks that the order is strict: the earlier name is
// less, the later one is not, and no name is less than itself, which std::sort needs from its
// comparison.
TEST(NaturalOrderTest, DigitRunsCompareAsNumbersAndLettersWithoutCase) {
  // 2 stands before 10 because digit runs count as numbers, and 0009 counts as 9 in spite of its
  // zeros. Img2x, img10x and IMG_0009.png stand together because case is ignored.
  const std::vector<std::string> sorted = {"1.jpg", "2.jpg",        "10.jpg",     "b",          "Img2x",
                                           "img10x", "IMG_0009.png", "img_10.png", "img_10a.png"};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      EXPECT_EQ(NaturalLess(sorted[i], sorted[k]), i < k) << sorted[i] << " against " << sorted[k];
    }
  }
}

// A folder of a user's: pictures numbered as cameras number them, a song,
// a text file and a subfolder.
class FolderBuildTest : public LumapackTest {
 protected:
  // Replaces the base class's SetUp without calling it, so files_ stays empty and the folder holds
  // just what is written here. The engine and the output lie beside the folder and cannot be
  // picked up as its content.
  void SetUp() override {
    folder_ = dir_ / "Holiday 2026";
    std::filesystem::create_directories(folder_ / "sub");
    // The song and the clip hold pattern bytes and not real media, and are still taken by the
    // tests below, unlike pictures, whose first bytes must fit their extension.
    for (const char* name : {"song.mp3", "notes.txt", "clip.webm"}) {
      writeBytes(folder_ / name, lumagrove::testing::patternBytes(100, 1));
    }
    // img10 and img2 come in a different order by plain text than by number, so the expected lists
    // show which of the two rules applies.
    writeBytes(folder_ / "img10.jpg", pictureBytes("jpg", 1));
    writeBytes(folder_ / "img2.PNG", pictureBytes("png", 2));
    writeBytes(folder_ / "sub/deep.gif", lumagrove::testing::tinyGif());
    writeBytes(dir_ / "engine", lumagrove::testing::patternBytes(4096, 1));
  }

  // Reads folder_ at the time of the call, so a test can point it to another folder and build
  // again. The extra options go to the end of the line.
  RunResult buildFrom(std::vector<std::string> extra) {
    std::vector<std::string> args = {"build", "--from", folder_.string(), "-o", output().string(), "--engine",
                                     (dir_ / "engine").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runLumapack(args);
  }

  // Packages keep no file names, so the tests recognise an item by its extension. The files of the
  // folder differ in theirs, at least by case, which makes the order visible.
  static std::vector<std::string> extensions(const Package& package) {
    std::vector<std::string> names;
    for (const auto& item : package.items) names.push_back(item.Extension);
    return names;
  }

  std::filesystem::path folder_;
};

// A photo show's defaults: eight seconds a picture; the crossfade, the fading
// unfolds and the zooms at speed 9.
void expectPhotoDefaults(const Package& package) {
  std::string soft;
  // The numbers 103 to 120 without 116 make 17 effects, each stored as one byte and in rising
  // order, so the stored text has to be 17 bytes long.
  for (int effect = 103; effect <= 120; ++effect) {
    if (effect != 116) soft += static_cast<char>(effect);  // not Fade To Black
  }
  EXPECT_EQ(package.string(kDefaultEffects).bytes(), soft);
  EXPECT_EQ(package.directory.DefaultSeconds, 8);
  EXPECT_EQ(package.directory.DefaultEffectSpeed, 9);
  // 0 is the size mode "fit", the name under which init writes the same default.
  EXPECT_EQ(package.directory.DefaultStretch, 0);
  EXPECT_FALSE(package.directory.DefaultShuffleMelody);
}

TEST_F(FolderBuildTest, EveryUsableFileInNaturalOrderWithTheFoldersNameAndThePhotoDefaults) {
  const RunResult result = buildFrom({});
  ASSERT_EQ(result.status, 0) << result.errors;
  // A file that cannot be used is named on the error output but does not make the build fail.
  EXPECT_NE(result.errors.find("skipped notes.txt"), std::string::npos) << result.errors;
  const Package package = readOutput();
  // sub/deep.gif is missing here because subfolders are entered just with --recursive; the next
  // test has it at the end of the same list.
  EXPECT_EQ(extensions(package), (std::vector<std::string>{".webm", ".PNG", ".jpg"}));  // clip, img2, img10
  ASSERT_EQ(package.melodies.size(), 1u);
  // The song becomes a melody and takes no place among the items.
  EXPECT_EQ(package.melodies[0].Extension, ".mp3");
  EXPECT_EQ(package.string(kTitle).bytes(), "Holiday 2026");
  expectPhotoDefaults(package);
}

TEST_F(FolderBuildTest, RecursiveTakesSubfoldersAndTitleNamesIt) {
  // The quotes in the title must arrive in the package unchanged, as the last line of this test
  // checks.
  const RunResult result = buildFrom({"--recursive", "--title", "Sea \"and\" sun"});
  ASSERT_EQ(result.status, 0) << result.errors;
  const Package package = readOutput();
  EXPECT_EQ(extensions(package), (std::vector<std::string>{".webm", ".PNG", ".jpg", ".gif"}));
  EXPECT_EQ(package.string(kTitle).bytes(), "Sea \"and\" sun");
}

// Covers extensions in both cases of letters and one that begins with a digit. The new clips sort
// in among the files that SetUp made: c.ts comes before clip.webm, and d.vob after it.
TEST_F(FolderBuildTest, CamcorderDvdAndPhoneClipsAndM4aMusicAreTaken) {
  for (const char* name : {"a.mts", "b.M2TS", "c.ts", "d.vob", "e.3gp", "tune.m4a"}) {
    writeBytes(folder_ / name, lumagrove::testing::patternBytes(100, 3));
  }
  const RunResult result = buildFrom({});
  ASSERT_EQ(result.status, 0) << result.errors;
  const Package package = readOutput();
  EXPECT_EQ(extensions(package), (std::vector<std::string>{".mts", ".M2TS", ".ts", ".webm", ".vob", ".3gp", ".PNG", ".jpg"}));
  // tune.m4a is taken as music and not as a clip, so it appears here and not in the list above.
  EXPECT_EQ(package.melodies.size(), 2u);  // song.mp3, tune.m4a
}

TEST_F(FolderBuildTest, AnOptionTakesItsValueAfterAnEqualsSignToo) {
  // An option is split at its first equals sign, so --title=Sea=and sun gives the title "Sea=and
  // sun".
  const RunResult result = runLumapack({"build", "--from=" + folder_.string(), "-o", output().string(),
                                        "--engine=" + (dir_ / "engine").string(), "--title=Sea=and sun", "--recursive"});
  ASSERT_EQ(result.status, 0) << result.errors;
  const Package package = readOutput();
  EXPECT_EQ(package.string(kTitle).bytes(), "Sea=and sun");
  // Four items mean that --recursive, which follows the options with values, was still read as an
  // option of its own.
  EXPECT_EQ(package.items.size(), 4u);
}

// A song alone is no show. The subfolder still holds a picture, but without --recursive it does
// not count.
TEST_F(FolderBuildTest, AFolderWithNothingToShowFailsAndNamesWhatItSkipped) {
  for (const char* name : {"img10.jpg", "img2.PNG", "clip.webm"}) std::filesystem::remove(folder_ / name);
  const RunResult useless = buildFrom({});
  EXPECT_EQ(useless.status, 1);
  EXPECT_NE(useless.errors.find("holds no picture"), std::string::npos) << useless.errors;
  EXPECT_NE(useless.errors.find("skipped notes.txt"), std::string::npos) << useless.errors;
  EXPECT_FALSE(std::filesystem::exists(output()));
  // From here on the test moves folder_ to other places: a folder without any file, and then one
  // that does not exist. Both are failures of the input and give 1.
  folder_ = dir_ / "empty";
  std::filesystem::create_directory(folder_);
  EXPECT_EQ(buildFrom({}).status, 1);
  folder_ = dir_ / "missing";
  EXPECT_EQ(buildFrom({}).status, 1);
  // A manifest and a folder exclude each other, and --title belongs to the folder form, so both
  // lines are wrong use and give 2 before any file is read.
  EXPECT_EQ(runLumapack({"build", "m.toml", "--from", folder_.string(), "-o", "x"}).status, 2);
  EXPECT_EQ(runLumapack({"build", "m.toml", "--title", "T", "-o", "x"}).status, 2);
}

TEST_F(FolderBuildTest, LinksAreSkippedAndNeverCarryWhatTheyPointToOutOfTheFolder) {
  // A file beside the folder that links point to: it must never become an item.
  writeBytes(dir_ / "secret.jpg", lumagrove::testing::patternBytes(100, 2));
  namespace fs = std::filesystem;
  // The links are absolute, relative, into /proc, to a picture in the same folder, to a whole
  // folder outside, and to nothing. A rule that looked at the written target alone could not tell
  // them all apart.
  fs::create_symlink(dir_ / "secret.jpg", folder_ / "a_secret.jpg");
  fs::create_symlink("../secret.jpg", folder_ / "b_relative.jpg");
  fs::create_symlink("/proc/self/environ", folder_ / "c_env.png");
  fs::create_symlink("img10.jpg", folder_ / "d_inside.jpg");
  fs::create_directory_symlink(dir_.path(), folder_ / "sub" / "e_outside_folder");
  fs::create_symlink("nothing-here.jpg", folder_ / "zz_dangling.jpg");  // the last entry in name order
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> items;  // extensions, in order
    std::vector<std::string> skipped;
  };
  // Without --follow-links even the link to img10.jpg is skipped. With it that link becomes an
  // item at its own place in the order, while links that lead out of the folder or nowhere are
  // skipped with a reason of their own. Neither list gains an item through the linked folder.
  const std::vector<Case> cases = {
      {{"--recursive"},
       {".webm", ".PNG", ".jpg", ".gif"},
       {"a_secret.jpg: a link", "b_relative.jpg: a link", "c_env.png: a link", "d_inside.jpg: a link",
        "zz_dangling.jpg: a link"}},
      {{"--recursive", "--follow-links"},
       {".webm", ".jpg", ".PNG", ".jpg", ".gif"},  // clip, d_inside, img2, img10, deep
       {"a_secret.jpg: a link out of the folder", "b_relative.jpg: a link out of the folder",
        "c_env.png: a link out of the folder", "zz_dangling.jpg: a link to nothing"}},
  };
  for (const auto& c : cases) {
    const RunResult result = buildFrom(c.options);
    ASSERT_EQ(result.status, 0) << result.errors;
    // The extensions are compared as a complete list, so an extra item from a link would show even
    // without a message about it.
    EXPECT_EQ(extensions(readOutput()), c.items) << c.options.back();
    for (const auto& skipped : c.skipped) {
      EXPECT_NE(result.errors.find("skipped " + skipped), std::string::npos) << skipped << "\n" << result.errors;
    }
  }
  // init chooses files as well, so it is held to the same rule: the manifest it writes must not
  // name the file outside, neither directly nor through a link.
  const RunResult init = runLumapack({"init", folder_.string()});
  ASSERT_EQ(init.status, 0) << init.errors;
  EXPECT_EQ(readText(folder_ / "saver.toml").find("secret"), std::string::npos);
}

TEST_F(FolderBuildTest, AFileThatDoesNotBeginAsItsKindIsSkippedAndNamed) {
  // A password file, random bytes and a PNG named as a JPEG never become items.
  writeText(folder_ / "shadow.jpg", "root:$6$salt$hash:19000:0:99999:7:::\n");
  // The extension promises a PNG picture and the bytes do not begin like one; the message names
  // the kind that was promised.
  writeBytes(folder_ / "noise.png", lumagrove::testing::patternBytes(300, 7));
  // This one does begin as a picture, with the PNG signature, but its name says JPEG. Being some
  // known picture is not enough: the bytes have to fit the name.
  writeText(folder_ / "photo.jpeg", "\x89PNG\r\n\x1A\n" + std::string(50, 'x'));
  writeText(folder_ / "empty.tif", "");
  // ZWS is one of the signatures of a Flash movie, so this file is accepted, just as the real TIFF
  // below is.
  writeText(folder_ / "movie.swf", "ZWS" + std::string(50, 'x'));
  writeBytes(folder_ / "scan.tif", pictureBytes("tiff", 3));
  const RunResult result = buildFrom({});
  ASSERT_EQ(result.status, 0) << result.errors;
  // Each message holds the file name and the kind expected from its extension, so the user sees
  // why the file was left out.
  for (const char* skipped : {"shadow.jpg: its bytes are no JPEG picture", "noise.png: its bytes are no PNG picture",
                              "photo.jpeg: its bytes are no JPEG picture", "empty.tif: its bytes are no TIFF picture"}) {
    EXPECT_NE(result.errors.find(std::string("skipped ") + skipped), std::string::npos) << skipped << "\n"
                                                                                           << result.errors;
  }
  // clip, img2, img10, movie, scan
  EXPECT_EQ(extensions(readOutput()), (std::vector<std::string>{".webm", ".PNG", ".jpg", ".swf", ".tif"}));
}

// After init the user edits the folder's saver.toml: building the folder,
// with --from or without, follows it (and says so) instead of building the
// folder's defaults; the folder options cannot change what it decides.
TEST_F(FolderBuildTest, AFoldersOwnManifestIsWhatBuildingTheFolderFollows) {
  ASSERT_EQ(runLumapack({"init", folder_.string()}).status, 0);
  // The title line is replaced from its start up to the line break, whatever init wrote there, and
  // the rest of the manifest stays as it was.
  std::string edited = readText(folder_ / "saver.toml");
  const auto title = edited.find("title = ");
  edited.replace(title, edited.find('\n', title) - title, "title = \"Edited\"");
  writeText(folder_ / "saver.toml", edited);
  for (const bool withFrom : {true, false}) {
    SCOPED_TRACE(withFrom ? "build --from FOLDER" : "build FOLDER");
    // The output of the first pass is deleted so that the second cannot pass by reading an old
    // file.
    std::filesystem::remove(output());
    std::vector<std::string> args = {"build", folder_.string(), "-o", output().string(), "--engine",
                                     (dir_ / "engine").string()};
    // Puts --from between the command and the folder, so both passes differ in this one word.
    if (withFrom) args.insert(args.begin() + 1, "--from");
    const RunResult built = runLumapack(args);
    ASSERT_EQ(built.status, 0) << built.errors;
    // The message names the manifest that is followed, so the user knows why the folder's defaults
    // do not apply.
    EXPECT_NE(built.errors.find("building from " + (folder_ / "saver.toml").string()), std::string::npos)
        << built.errors;
    EXPECT_EQ(built.errors.find("skipped saver.toml"), std::string::npos) << built.errors;
    // The folder's name, Holiday 2026, would be the title if the manifest had been passed over.
    EXPECT_EQ(readOutput().string(kTitle).bytes(), "Edited");
  }
  std::filesystem::remove(output());
  // The manifest already decides the title, so --title is refused as wrong use instead of being
  // ignored, and no output is written.
  EXPECT_EQ(buildFrom({"--title", "Other"}).status, 2);
  EXPECT_FALSE(std::filesystem::exists(output()));
}

// No engine is named on this line, yet the message is about the manifest, so opening the manifest
// comes first. The reason after the path is the system's own text for a missing file.
TEST_F(LumapackTest, AManifestThatCannotBeOpenedIsNamedWithTheReason) {
  const RunResult missing = runLumapack({"build", (dir_ / "nothere.toml").string(), "-o", output().string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("cannot open " + (dir_ / "nothere.toml").string() + ": No such file or directory"),
            std::string::npos)
      << missing.errors;
  EXPECT_FALSE(std::filesystem::exists(output()));
}

// The build ends with the commands that try and install what it made, as
// the shell takes them back (a name with a space quoted).
TEST_F(FolderBuildTest, TheBuildSaysHowToTryAndInstallWhatItMade) {
  // The blank in the name forces the printed commands to quote the path; unquoted, a shell would
  // take it as two words.
  const std::filesystem::path spaced = dir_ / "My Saver.scr";
  const RunResult built = runLumapack({"build", "--from", folder_.string(), "-o", spaced.string(), "--engine",
                                       (dir_ / "engine").string()});
  ASSERT_EQ(built.status, 0) << built.errors;
  EXPECT_NE(built.out.find("try it: '" + spaced.string() + "' /s"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("install it: lumapack install '" + spaced.string() + "'"), std::string::npos)
      << built.out;
}

TEST_F(FolderBuildTest, InitWritesTheManifestThatBuildsTheSameAndNeverReplacesOne) {
  const RunResult init = runLumapack({"init", folder_.string()});
  ASSERT_EQ(init.status, 0) << init.errors;
  // Kept from this moment because the file is overwritten further down, while the checks of what
  // init wrote come later still.
  const std::string written = readText(folder_ / "saver.toml");
  // Builds from the written file and not from the folder, and the two checks below expect the same
  // items and defaults that the folder build gave.
  const RunResult built = runLumapack({"build", (folder_ / "saver.toml").string(), "-o", output().string(),
                                       "--engine", (dir_ / "engine").string()});
  ASSERT_EQ(built.status, 0) << built.errors;
  EXPECT_EQ(extensions(readOutput()), (std::vector<std::string>{".webm", ".PNG", ".jpg"}));
  expectPhotoDefaults(readOutput());
  // The effects and the size mode are written as names, one effect a line.
  const std::size_t effects = written.find("\neffects = [\n  \"Crossfade\",\n  \"Fade Unfold From Left\",\n");
  // Stops here if the list is missing, because substr would throw with npos as its start.
  ASSERT_NE(effects, std::string::npos) << written;
  const std::string list = written.substr(effects, written.find("]", effects) - effects);
  // No digit between the brackets means that every effect is written by name and none has fallen
  // back to its number.
  EXPECT_EQ(list.find_first_of("0123456789"), std::string::npos) << list;
  EXPECT_NE(written.find("\nstretch = \"fit\""), std::string::npos) << written;
  // Stands for a manifest that the user has made. A second init must fail with 1 and leave this
  // text as it is.
  writeText(folder_ / "saver.toml", "title = \"Mine\"\n");
  EXPECT_EQ(runLumapack({"init", folder_.string()}).status, 1);
  EXPECT_EQ(readText(folder_ / "saver.toml"), "title = \"Mine\"\n");
  EXPECT_NE(written.find("[[melodies]]\nfile = \"song.mp3\""), std::string::npos) << written;
}

}  // namespace
}  // namespace lumagrove::lumapack
