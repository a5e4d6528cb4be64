// SPDX-License-Identifier: GPL-3.0-or-later
// Effects and size modes by name: in a manifest, in `inspect`, in
// `lumapack effects` and in the manual page.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>

#include "commands.h"
#include "drawing_commands.h"
#include "files.h"
#include "picture_files.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "run_lumapack.h"
#include "transitions/catalogue.h"

namespace lumagrove::lumapack {
namespace {

using lumagrove::testing::readText;
using lumagrove::testing::TempDir;
using lumagrove::testing::writeBytes;
using lumagrove::testing::writeText;

// Runs lumapack on small manifests and compares the effects and size modes that reach the package
// with the numbers and names expected. The fixture supplies an engine and a picture. Its build
// writes the manifest and the output, which inspected and readOutput then read, so both need a
// build that succeeded just before. The helpers up here turn number ranges and JSON lists into
// values that can be compared. The last tests hold the `effects` listing against the catalogue and
// the manual page.
std::vector<int> range(int first, int last) {
  // Both ends count, so 65 to 70 gives six numbers. `last` must not lie more than one below
  // `first`, or the cast would turn a negative size into a huge one.
  std::vector<int> numbers(static_cast<std::size_t>(last - first + 1));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

// Appends without sorting or dropping duplicates, so callers give the parts in the ascending order
// that inspect is expected to show.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

QJsonDocument parsed(const std::string& json) {
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a failure
  // the document is null and the lookups in it come out empty.
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << json;
  return document;
}

struct NamedEffect {
  int number;
  std::string name;
  bool operator==(const NamedEffect&) const = default;
};

// GoogleTest prints values through this when a comparison fails, so a mismatch shows numbers and
// names instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const NamedEffect& effect) {
  return out << effect.number << " \"" << effect.name << "\"";
}

std::vector<NamedEffect> namedEffects(const QJsonArray& list) {
  std::vector<NamedEffect> effects;
  for (const QJsonValue& entry : list) {
    // A missing key reads as 0 or as an empty string, so an incomplete entry shows up as a
    // mismatch and not as a crash.
    effects.push_back({entry["number"].toInt(), entry["name"].toString().toStdString()});
  }
  return effects;
}

// The effects with the catalogue's names.
std::vector<NamedEffect> withNames(const std::vector<int>& numbers) {
  std::vector<NamedEffect> effects;
  for (int number : numbers) effects.push_back({number, std::string(EffectName(number))});
  return effects;
}

// A folder with an engine and a picture, and manifests built in it.
class EffectNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is only a byte pattern, which is enough for a build.
    writeBytes(dir_ / "engine", lumagrove::testing::patternBytes(4096, 1));
    writeBytes(dir_ / "photo.jpg", lumagrove::testing::pictureBytes("jpg", 1));  // a build decodes it
  }

  // The manifest and the output keep their names from one build to the next, so only the last
  // build can be examined. The status is left to the caller, who should check it before reading
  // the output.
  RunResult build(const std::string& manifest) {
    writeText(dir_ / "saver.toml", manifest);
    return runLumapack({"build", (dir_ / "saver.toml").string(), "-o", output().string(), "--engine",
                        (dir_ / "engine").string()});
  }

  // The package of the last build, as `inspect --json` shows it.
  QJsonObject inspected() {
    const RunResult result = runLumapack({"inspect", output().string(), "--json"});
    EXPECT_EQ(result.status, 0) << result.errors;
    return parsed(result.out).object();
  }

  // Reads the package directly and not through inspect, for tests that need the stored numbers and
  // bytes themselves.
  Package readOutput() {
    FileSource source(output().string());
    return readPackage(source);
  }

  std::filesystem::path output() const { return dir_ / "saver.scr"; }

  TempDir dir_;
};

// The settings' and an item's effects, chosen by number, by name (case,
// spaces, hyphens and underscores aside) and by family, come out of inspect
// as the numbers they name, each once and in order, with their names.
TEST_F(EffectNamesTest, EffectsByNumberNameAndFamilyRoundTripThroughInspect) {
  struct Case {
    std::string effects;
    std::vector<int> numbers;
  };
  // The results are sorted and free of duplicates whatever the order given: "slide from left",
  // Crossfade and the propeller come out as 5, 82, 115. A name shared by two effects selects both,
  // here 89 and 90. A family can also be named in the singular, so "drop" with 1 gives 1, 65 to
  // 70, 101 and 102. Numbers already covered by "fades", 115 to 120, add nothing.
  const Case cases[] = {
      {"[5, 120]", {5, 120}},
      {"[\"Crossfade\"]", {115}},
      {"[\"slide from left\", \"CROSSFADE\", \"propeller_counter-clockwise\"]", {5, 82, 115}},
      {"[\"Quarter Clock To Up Left\"]", {89, 90}},
      {"[\"zooms\"]", range(103, 114)},
      {"[\"drop\", 1]", joined(joined({1}, range(65, 70)), {101, 102})},
      {"[120, \"fades\", \"Crossfade\", 115]", range(115, 120)},
      {"[\"all\"]", range(1, 120)},
      {"[]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effects);
    // The same selection goes into the settings and into the item, so one build checks both
    // places.
    const RunResult result = build("title = \"T\"\n[defaults]\neffects = " + c.effects +
                                   "\n[[items]]\nfile = \"photo.jpg\"\neffect_speed = 3\neffects = " + c.effects + "\n");
    // Stops here on a failed build, because the output of the round before would still be there to
    // be read.
    ASSERT_EQ(result.status, 0) << result.errors;
    const QJsonObject package = inspected();
    EXPECT_EQ(namedEffects(package["strings"]["default_effects"].toArray()), withNames(c.numbers));
    EXPECT_EQ(namedEffects(package["items"][0]["ItemEffects"].toArray()), withNames(c.numbers));
  }

  // Every name inspect shows, given back, selects the same effects.
  ASSERT_EQ(build("title = \"T\"\n[defaults]\neffects = [\"all\"]\n[[items]]\nfile = \"photo.jpg\"\n").status, 0);
  std::string names;
  const QJsonObject all120 = inspected();
  // Names that occur twice are given twice, and each time select both of their effects, yet the
  // result must still hold each number once.
  for (const NamedEffect& effect : namedEffects(all120["strings"]["default_effects"].toArray())) {
    names += (names.empty() ? "\"" : ", \"") + effect.name + "\"";
  }
  const RunResult again = build("title = \"T\"\n[defaults]\neffects = [" + names + "]\n[[items]]\nfile = \"photo.jpg\"\n");
  ASSERT_EQ(again.status, 0) << again.errors;
  std::string all;
  // The selection is stored as one byte for each effect, from 1 to 120 in ascending order.
  for (int effect : range(1, 120)) all += static_cast<char>(effect);
  EXPECT_EQ(readOutput().string(kDefaultEffects).bytes(), all);

  const RunResult text = runLumapack({"inspect", output().string()});
  EXPECT_NE(text.out.find("default_effects: [1 \"Slide From Up Left\", 2 \"Slide From Up Right\","), std::string::npos)
      << text.out;
  // Two effects with the same name are told apart by the number before it.
  EXPECT_NE(text.out.find("89 \"Quarter Clock To Up Left\", 90 \"Quarter Clock To Up Left\""), std::string::npos);
}

// A package made elsewhere may hold codes that name no effect: the show
// changes at once for 0 and picks an effect at random past 120. (Our writer
// stores no zero byte: the selection's first code is made 0 in the file.)
TEST_F(EffectNamesTest, InspectSaysWhatTheShowMakesOfCodesThatAreNoEffect) {
  PackagePlan plan;
  ItemRecord item;
  item.Extension = ".jpg";
  // The codes are 1, 115 and 200 in decimal.
  item.ItemEffects = "\x01\x73\xC8";
  item.ItemEffectSpeed = 5;
  // The picture's content is three arbitrary bytes. The package is written directly here and not
  // by a build, so nothing decodes them.
  plan.items.emplace_back(item, StoredInput{std::vector<uint8_t>{1, 2, 3}});
  const auto file = lumagrove::testing::writeProgramWithPackage(dir_ / "odd.scr", plan);
  std::vector<uint8_t> bytes = lumagrove::testing::readBytes(file);
  const std::vector<uint8_t> selection = {3, 0x01, 0x73, 0xC8};  // a short string: its length, then its codes
  auto at = std::search(bytes.begin(), bytes.end(), selection.begin(), selection.end());
  // Without a match `at` would be the end, and the write below would go past the buffer.
  ASSERT_NE(at, bytes.end());
  // Index 0 is the length byte, which stays 3, so the record keeps its size and only the first
  // code changes.
  at[1] = 0;
  writeBytes(file, bytes);
  const RunResult text = runLumapack({"inspect", file.string()});
  ASSERT_EQ(text.status, 0) << text.errors;
  EXPECT_NE(text.out.find("ItemEffects: [0 \"no effect\", 115 \"Crossfade\", 200 \"an effect at random\"]"),
            std::string::npos)
      << text.out;
}

TEST_F(EffectNamesTest, SizeModesByNameOrNumber) {
  struct Case {
    const char* value;
    int32_t mode;
  };
  // Names are compared without regard to case, and a space, hyphen or underscore between words is
  // the same, so "Fit-If-Larger Random" is mode 5. A plain number is taken as the mode itself.
  const Case cases[] = {
      {"\"fit\"", 0},           {"\"Stretch\"", 1},        {"\"unchanged\"", 2},
      {"\"unchanged_random\"", 3}, {"\"fit if larger\"", 4}, {"\"Fit-If-Larger Random\"", 5},
      {"4", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The first item sets its own mode and the second leaves it out, which is stored as -1 and not
    // as a copy of the default.
    const RunResult result = build(std::string("title = \"T\"\n[defaults]\nstretch = ") + c.value +
                                   "\n[[items]]\nfile = \"photo.jpg\"\nstretch = " + c.value +
                                   "\n[[items]]\nfile = \"photo.jpg\"\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Package package = readOutput();
    EXPECT_EQ(package.directory.DefaultStretch, c.mode);
    EXPECT_EQ(package.items.at(0).ItemStretch, c.mode);
    EXPECT_EQ(package.items.at(1).ItemStretch, -1);  // the settings' mode
  }
}

TEST(EffectsCommandTest, ListsEveryEffectWithItsNumberNameAndFamily) {
  const RunResult json = runLumapack({"effects", "--json"});
  ASSERT_EQ(json.status, 0) << json.errors;
  const QJsonObject list = parsed(json.out).object();
  std::map<std::string, std::set<int>> families;
  for (const QJsonValue& family : list["families"].toArray()) {
    // Sets, so an effect listed twice within one family counts once in the sum below.
    auto& effects = families[family["name"].toString().toStdString()];
    for (const QJsonValue& effect : family["effects"].toArray()) effects.insert(effect.toInt());
  }
  const QJsonArray effects = list["effects"].toArray();
  // Has to hold before the loop below, which uses an effect's number as an index into this list.
  ASSERT_EQ(effects.size(), static_cast<qsizetype>(Catalogue().size()));
  std::size_t inFamilies = 0;
  for (const auto& [name, numbers] : families) inFamilies += numbers.size();
  // The loop below finds each effect in the family it names. With the sum equal to the catalogue's
  // size, there is no room for an effect in a second family.
  EXPECT_EQ(inFamilies, Catalogue().size());  // each effect in one family
  for (const CatalogueRow& row : Catalogue()) {
    // The list is expected in number order from 1, so effect 89 sits at index 88. The next check
    // confirms it.
    const QJsonValue effect = effects[row.effect - 1];
    EXPECT_EQ(effect["number"].toInt(), row.effect);
    EXPECT_EQ(effect["name"].toString().toStdString(), row.name);
    EXPECT_TRUE(families[effect["family"].toString().toStdString()].contains(row.effect)) << row.effect;
  }

  const RunResult text = runLumapack({"effects"});
  ASSERT_EQ(text.status, 0) << text.errors;
  // Whole lines with their newlines, so the column widths are checked too: numbers are
  // right-aligned to three places.
  for (const char* line : {"\n 89  Quarter Clock To Up Left             polygons\n",
                           "\n 90  Quarter Clock To Up Left             polygons\n",
                           "\n115  Crossfade                            fades\n",
                           "\n  drops      65-70, 101-102: line drops, boxes and spiral sweeps\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  }
  // An option that this command does not take ends it with status 2.
  EXPECT_EQ(runLumapack({"effects", "--all"}).status, 2);
}

// The manual page lists the effects as `lumapack effects` does.
TEST(EffectsCommandTest, TheManualPageListsEveryEffect) {
  const std::string page = readText(LUMAGROVE_MANUAL_PAGE);
  std::istringstream listed(runLumapack({"effects"}).out);
  int lines = 0;
  for (std::string line; std::getline(listed, line); ++lines) {
    // getline drops the newline. Putting it back makes the match run to the end of the line in the
    // page, so a longer text there does not pass for it.
    EXPECT_NE(page.find(line + "\n"), std::string::npos) << "not in the manual page: " << line;
  }
  // With no output the loop would check nothing and pass. The 120 effects take a line each and the
  // families add more, so the count must be above 120.
  EXPECT_GT(lines, 120);
}

}  // namespace
}  // namespace lumagrove::lumapack
