// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/read_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files.h"
#include "package/text_table.h"

namespace lumagrove {
namespace {

// Records the steps in the order the reading calls them.
class RecordingSteps : public ReadDataSteps {
 public:
  // The tests mostly compare the whole list, so a step too many or too few fails them as well as a
  // wrong order.
  std::vector<std::string> calls;
  // The start of the name of the step that shall fail; empty lets every step pass. A prefix is
  // enough because some names end in a count.
  std::string failAt;

  void loadBannerImage(const Package&) override { note("banner"); }
  void renameFormControls() override { note("captions"); }
  void applySettings(Package&) override { note("settings"); }
  void chooseBackground(const Package&) override { note("background colours"); }
  void paintBackgroundAndLogo(const Package& package) override {
    note("background and logo, items: " + std::to_string(package.items.size()));
  }
  void preparePlaylist(const Package& package) override {
    note("playlist, melodies: " + std::to_string(package.melodies.size()));
  }
  void applyPresentationExitRules(Package&) override { note("presentation exit rules"); }
  void showCursor() override { note("cursor"); }

 private:
  // The step is recorded before it throws, so a failing step is in the list too.
  void note(const std::string& step) {
    calls.push_back(step);
    if (!failAt.empty() && step.starts_with(failAt)) throw std::runtime_error("picture cannot be loaded");
  }
};

// Each test gets a program file whose package holds one item and one melody. The counts in the
// step names therefore show whether the records had been read when the step ran.
class ReadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // no display: the message goes to stderr
    PackagePlan plan;
    plan.strings[kTitle] = "My Saver";
    // The single byte C0 is not valid UTF-8 by itself, so Translate can return the right letter
    // only if the table was converted.
    plan.strings[kTextTable] = "Screen Saver\r\nAbout=\xC0 propos";
    plan.items.emplace_back(ItemRecord{}, StoredInput{std::vector<uint8_t>{1}});
    plan.melodies.emplace_back(MelodyRecord{}, StoredInput{std::vector<uint8_t>{2}});
    program_ = testing::writeProgramWithPackage(dir_ / "saver", plan);
  }
  // The text table is shared by the whole process and would otherwise carry over into the next
  // test.
  void TearDown() override { ClearTextTable(); }

  testing::TempDir dir_;
  std::filesystem::path program_;
};

TEST_F(ReadDataTest, ShowModeRunsEveryStepInOrder) {
  RecordingSteps steps;
  Package package;
  ASSERT_TRUE(ReadData(program_, false, steps, package));
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"captions", "settings", "background colours",
                                                   "background and logo, items: 1", "playlist, melodies: 1",
                                                   "presentation exit rules"}));
  EXPECT_EQ(Translate("About"), "\u00C0 propos");  // the text table, shown as Unicode
}

// The second argument, true here, selects configuration. The banner then comes first, and the
// background and playlist steps are left out. The file does hold an item, so an empty list shows
// that the records were not read.
TEST_F(ReadDataTest, ConfigurationModeReadsNoRecords) {
  RecordingSteps steps;
  Package package;
  ASSERT_TRUE(ReadData(program_, true, steps, package));
  EXPECT_TRUE(package.items.empty());
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"banner", "captions", "settings", "presentation exit rules"}));
}

// A throwing step does not end the sequence at once: the exit rules and the cursor still follow
// before ReadData returns false. The output is compared as a whole, so the exception's own text
// must not appear in it.
TEST_F(ReadDataTest, AFailureShowsTheMessageUnderTheTitle) {
  RecordingSteps steps;
  steps.failAt = "background and logo";
  ::testing::internal::CaptureStderr();
  Package package;
  bool read = ReadData(program_, false, steps, package);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(read);
  EXPECT_EQ(steps.calls.back(), "cursor");
  EXPECT_EQ(steps.calls.end()[-2], "presentation exit rules");
  EXPECT_EQ(errors,
            "My Saver: The screen saver can not run because of one of the following reasons:\n\n"
            "* The file is corrupted\n* Your computer is out of resources\n* Windows error\n");
}

// Without the trailer's magic the message names the file; with the magic but unusable sizes it is
// the fixed one. In both cases the title has not been read, so the default "Screen Saver" stands
// in front, and only the two closing steps run.
TEST_F(ReadDataTest, AFileWithoutAPackageSaysSoAndADamagedOneGetsTheFixedMessage) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // what stderr starts with, under the default title
  };
  const std::string noScreenSaver = "Screen Saver: " + (dir_ / "file").string() + " holds no screen saver";
  const Case cases[] = {
      {"the bare engine's bytes", std::string(1000, 'x'), noScreenSaver},
      {"shorter than a trailer", "abc", noScreenSaver},
      // The trailer's magic behind a directory of -1s: negative section sizes.
      {"a damaged directory", std::string(1000, 'x') + std::string(220, '\xFF') + "DEZEriroze",
       "Screen Saver: The screen saver can not run"},
  };
  for (const Case& c : cases) {
    RecordingSteps steps;
    // Each row overwrites the same file, so the path in noScreenSaver fits them all.
    testing::writeText(dir_ / "file", c.bytes);
    ::testing::internal::CaptureStderr();
    Package package;
    EXPECT_FALSE(ReadData(dir_ / "file", false, steps, package)) << c.name;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors.starts_with(c.message)) << c.name << ": " << errors;
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"presentation exit rules", "cursor"})) << c.name;
  }
}

// A failed opening is not turned into a message and false, as damaged content is: the
// std::system_error leaves ReadData.
TEST_F(ReadDataTest, AFileThatCannotBeOpenedReachesTheCaller) {
  RecordingSteps steps;
  Package package;
  EXPECT_THROW(ReadData(dir_ / "missing", false, steps, package), std::system_error);
}

}  // namespace
}  // namespace lumagrove
