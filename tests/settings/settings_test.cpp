// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "files.h"
#include "package/windows1252.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

// Checks how stored settings, a package's defaults and the settings panel pass values to one
// another. readSettings finds the key by the package's title, replaces the package's defaults with
// the stored values and fills the panel; writeSettings takes just a title and a panel, so it
// stores what the panel shows. A number the panel cannot show therefore survives in the package
// but is lost on writing back. The later PanelModel tests need no store. This key must end in the
// fixture's title, or values planted through it would not be the ones read.
constexpr const char* kKey = "Software\\Lumagrove\\Garden";

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    package_.strings[kTitle] = PackageText("Garden");
    auto& d = package_.directory;
    d.DefaultSeconds = 9;
    d.DefaultStretch = 0;
    d.DefaultDisplayOrder = 1;
    d.DefaultEffectSpeed = 6;
    d.DefaultLoop = true;
    d.DefaultExitMouseMove = true;
    d.DefaultExitESC = true;
    // The codes are in descending order on purpose: the panel gives them back as 01 03, which
    // shows that it sorts by row.
    package_.strings[kDefaultEffects] = PackageText(std::string("\x03\x01", 2));
  }

  // Creates the key if needed, so a test about a missing key has to use store_.openKey with false.
  std::unique_ptr<RegistryKey> key() { return store_.openKey(kKey, true); }
  // Expects no damage to be reported. It changes package_, so a second read in the same test
  // starts from the first one's results as its defaults.
  void read(int monitors = 1) { EXPECT_EQ(readSettings(store_, package_, panel_, monitors), std::nullopt); }

  testing::TempDir dir_;
  FileRegistryStore store_{dir_ / "user.reg"};
  Package package_;
  PanelModel panel_;
};

TEST_F(SettingsTest, WithoutAKeyThePanelShowsTheDefaultsAndClosingStoresAllSixteen) {
  read();
  EXPECT_EQ(panel_.edSeconds, 9);
  EXPECT_EQ(panel_.order, OrderRadio::Random);
  EXPECT_EQ(panel_.orderTag, 1);
  EXPECT_EQ(panel_.tbEffectSpeed, 6);
  // Effect codes count from 1 and rows from 0, so codes 3 and 1 check rows 2 and 0.
  EXPECT_TRUE(panel_.lbEffects[0] && panel_.lbEffects[2] && !panel_.lbEffects[1]);
  // Reading alone must leave no key behind.
  EXPECT_EQ(store_.openKey(kKey, false), nullptr);

  writeSettings(store_, "Garden", panel_);
  auto stored = store_.openKey(kKey, false);
  ASSERT_TRUE(stored);
  // Fifteen numbers; the "Effect" string below is the sixteenth value.
  const std::pair<const char*, int> numbers[] = {
      {"Seconds", 9},       {"Stretch", 0},       {"DisplayOrder", 1},     {"DesktopStart", 0},
      {"Loop", 1},          {"Mute", 0},          {"ShuffleMelody", 0},    {"EffectSpeed", 6},
      {"PlayOneRandom", 0}, {"ExitMouseMove", 1}, {"ExitMouseButton", 0},  {"ExitKeyboard", 0},
      {"ExitESC", 1},       {"UseCustomPlaylist", 0}, {"DisableTwoMonitors", 0},
  };
  for (const auto& [name, value] : numbers) EXPECT_EQ(stored->readNumber(name), value) << name;
  EXPECT_EQ(stored->readString("Effect"), "\x01\x03");  // rows in list order
}

TEST_F(SettingsTest, ValuesAreWrittenInTheirFixedOrder) {
  writeSettings(store_, "Garden", panel_);
  std::string text = testing::readText(dir_ / "user.reg");
  const char* order[] = {"Seconds", "Stretch", "DisplayOrder", "DesktopStart", "Loop", "Mute",
                         "ShuffleMelody", "Effect", "EffectSpeed", "PlayOneRandom", "ExitMouseMove",
                         "ExitMouseButton", "ExitKeyboard", "ExitESC", "UseCustomPlaylist", "DisableTwoMonitors"};
  std::size_t last = 0;
  for (const char* name : order) {
    // The closing quote and equals sign keep "Effect" from matching "EffectSpeed".
    std::size_t at = text.find(std::string("\"") + name + "\"=");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
}

TEST_F(SettingsTest, StoredValuesOverrideTheDefaults) {
  auto k = key();
  k->writeNumber("Seconds", 20);
  k->writeNumber("Mute", 7);  // any nonzero number is true
  k->writeNumber("ExitMouseMove", 0);
  k->writeString("Effect", "\x05");
  k->writeNumber("UseCustomPlaylist", 1);
  read();
  EXPECT_EQ(package_.directory.DefaultSeconds, 20);
  EXPECT_TRUE(package_.directory.DefaultMute);
  EXPECT_FALSE(package_.directory.DefaultExitMouseMove);
  EXPECT_EQ(package_.string(kDefaultEffects).bytes(), "\x05");
  EXPECT_TRUE(panel_.rbPlayMyOwn);
  EXPECT_FALSE(panel_.rbPlayBuiltIn());
  EXPECT_TRUE(panel_.cbMute);
}

TEST_F(SettingsTest, SecondsAbove60ShowAs60ButTheShowKeepsThem) {
  key()->writeNumber("Seconds", 120);
  read();
  EXPECT_EQ(package_.directory.DefaultSeconds, 120);
  EXPECT_EQ(panel_.edSeconds, 60);
  writeSettings(store_, "Garden", panel_);
  // The panel could show no more than 60, so closing it replaces the stored 120.
  EXPECT_EQ(store_.openKey(kKey, false)->readNumber("Seconds"), 60);
}

TEST_F(SettingsTest, StretchSelectsSizeAndPosition) {
  struct Case {
    int stretch;
    SizeRadio size;
    PositionRadio position;
    bool positionEnabled;
    int writtenBack;
  };
  // Sizes None and ResizeBig take a position, and Random adds one to their number: 2 becomes 3, 4
  // becomes 5. Numbers outside 0 to 5, such as 7 and -1, look like 0 in the panel and are written
  // back as 0, while the package keeps them.
  const Case cases[] = {
      {0, SizeRadio::Resize, PositionRadio::Center, false, 0},
      {1, SizeRadio::Stretch, PositionRadio::Center, false, 1},
      {2, SizeRadio::None, PositionRadio::Center, true, 2},
      {3, SizeRadio::None, PositionRadio::Random, true, 3},
      {4, SizeRadio::ResizeBig, PositionRadio::Center, true, 4},
      {5, SizeRadio::ResizeBig, PositionRadio::Random, true, 5},
      {7, SizeRadio::Resize, PositionRadio::Center, false, 0},
      {-1, SizeRadio::Resize, PositionRadio::Center, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stretch);
    // A new panel for each case, so that no choice from the one before can linger.
    PanelModel panel;
    key()->writeNumber("Stretch", c.stretch);
    EXPECT_EQ(readSettings(store_, package_, panel, 1), std::nullopt);
    EXPECT_EQ(package_.directory.DefaultStretch, c.stretch);
    EXPECT_EQ(panel.size, c.size);
    EXPECT_EQ(panel.position, c.position);
    EXPECT_EQ(panel.gbPositionEnabled, c.positionEnabled);
    EXPECT_EQ(panel.stretchValue(), c.writtenBack);
  }
}

TEST_F(SettingsTest, DisplayOrderOutsideTheChoicesShowsSequentialAndIsKept) {
  key()->writeNumber("DisplayOrder", 7);
  read();
  EXPECT_EQ(panel_.order, OrderRadio::Sequential);
  EXPECT_EQ(package_.directory.DefaultDisplayOrder, 7);
  writeSettings(store_, "Garden", panel_);
  // The panel shows Sequential for the unknown 7, and that choice is stored as 0.
  EXPECT_EQ(store_.openKey(kKey, false)->readNumber("DisplayOrder"), 0);
}

TEST_F(SettingsTest, EveryEffectCodeSurvivesTheStoreByteForByte) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  key()->writeString("Effect", windows1252ToUtf8(all));  // the settings' own text form of the bytes
  read();
  EXPECT_EQ(package_.string(kDefaultEffects).bytes(), all);
  EXPECT_NE(testing::readText(dir_ / "user.reg").find("\"Effect\"=hex(1):01,00,02,00"), std::string::npos);
}

TEST_F(SettingsTest, TheSelectionGoesThroughThePanelAndBack) {
  PanelModel every;
  every.lbEffects.fill(true);
  writeSettings(store_, "Garden", every);
  read();
  std::string expected;
  // The panel has 120 rows, so checking them all gives the codes 1 to 120.
  for (int code = 1; code <= 120; ++code) expected += static_cast<char>(code);
  EXPECT_EQ(package_.string(kDefaultEffects).bytes(), expected);

  PanelModel none;  // every effect unchecked: an empty string
  writeSettings(store_, "Garden", none);
  read();
  EXPECT_EQ(package_.string(kDefaultEffects).bytes(), "");
  // The empty string has to be stored as a value. Were it left out, the read would have kept the
  // 120 codes package_ still holds from the read before.
  EXPECT_TRUE(store_.openKey(kKey, false)->valueExists("Effect"));
}

TEST_F(SettingsTest, AValueOfTheWrongTypeFailsTheReading) {
  key()->writeString("Seconds", "five");
  EXPECT_THROW(read(), RegistryError);
  // Puts "Seconds" right first, so the second failure can come only from "Effect".
  key()->writeNumber("Seconds", 5);
  key()->writeNumber("Effect", 5);
  EXPECT_THROW(read(), RegistryError);
}

TEST_F(SettingsTest, ThePanelShowsTitleWebsiteTabsAndMonitors) {
  package_.strings[kWebsite] = PackageText("https://example.org");
  package_.directory.HideSoundTab = true;
  read(2);
  EXPECT_EQ(panel_.caption, "Garden");
  EXPECT_TRUE(panel_.btnWebsiteVisible);
  EXPECT_TRUE(panel_.gbDualMonitorVisible);
  // The hidden sound tab is the one at index 3.
  EXPECT_EQ(panel_.tabVisible, (std::array<bool, kTabCount>{true, true, true, false, true}));
  package_.strings[kWebsite] = PackageText();
  PanelModel single;
  EXPECT_EQ(readSettings(store_, package_, single, 1), std::nullopt);
  EXPECT_FALSE(single.btnWebsiteVisible);
  EXPECT_FALSE(single.gbDualMonitorVisible);
}

TEST_F(SettingsTest, ADamagedStoreLeavesEveryDefaultAndSaysWhere) {
  key()->writeNumber("Seconds", 33);
  std::string text = testing::readText(dir_ / "user.reg");
  text.insert(text.find("\"Seconds\""), "garbage\n");
  testing::writeText(dir_ / "user.reg", text);
  // A file that cannot be parsed comes back as a message, unlike a value of the wrong type, which
  // throws.
  auto damage = readSettings(store_, package_, panel_, 1);
  ASSERT_TRUE(damage.has_value());
  EXPECT_NE(damage->find((dir_ / "user.reg").string() + ":4:"), std::string::npos) << *damage;
  // The stored 33 is still in the file but is not used: damage in the store leaves the defaults in
  // place.
  EXPECT_EQ(package_.directory.DefaultSeconds, 9);
  EXPECT_EQ(panel_.edSeconds, 9);
  EXPECT_EQ(panel_.caption, "Garden");  // the panel is still brought to the defaults
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), text);
}

TEST(PanelModelTest, SizeClicksEnableThePositionGroupAndSetTheTags) {
  PanelModel panel;
  EXPECT_FALSE(panel.gbPositionEnabled);
  panel.selectSize(SizeRadio::None);
  EXPECT_TRUE(panel.gbPositionEnabled);
  panel.selectPosition(PositionRadio::Random);
  // Size None counts as 2 and the random position adds 1.
  EXPECT_EQ(panel.stretchValue(), 3);
  panel.selectSize(SizeRadio::Stretch);
  EXPECT_FALSE(panel.gbPositionEnabled);
  EXPECT_EQ(panel.stretchValue(), 1);
  panel.selectSize(SizeRadio::Resize);
  EXPECT_EQ(panel.stretchValue(), 0);  // the random position is not stored with size 0
  panel.selectSize(SizeRadio::ResizeBig);
  // The random position outlived the two sizes that ignore it, so 4 plus 1 gives 5.
  EXPECT_EQ(panel.stretchValue(), 5);
  panel.selectOrder(OrderRadio::Mixed);
  EXPECT_EQ(panel.orderTag, 2);
}

TEST(PanelModelTest, AtLeastOneExitConditionStaysSelected) {
  PanelModel panel;  // the design state: all but Esc selected
  panel.exitCheckBoxClick(ExitBox::MouseMove);
  panel.exitCheckBoxClick(ExitBox::MouseButton);
  // With Esc off from the start and both mouse boxes cleared, the keyboard is the last condition
  // left.
  EXPECT_TRUE(panel.cbExitKeyboard);
  panel.exitCheckBoxClick(ExitBox::Keyboard);  // the last one: stays selected
  EXPECT_TRUE(panel.cbExitKeyboard);
  panel.exitCheckBoxClick(ExitBox::Escape);
  panel.exitCheckBoxClick(ExitBox::Keyboard);  // now Esc holds the place
  EXPECT_FALSE(panel.cbExitKeyboard);
  EXPECT_TRUE(panel.cbExitEscape);
}

TEST(PanelModelTest, ThePackageShapesThePlaylistGroup) {
  struct Case {
    bool allowCustom;
    int melodies;
    bool storedOwn;  // "UseCustomPlaylist" as read
    int height;
    bool choice, builtInEnabled, orderBoxes, own;
  };
  // The group is 159 high whenever the package allows an own playlist; otherwise it is 95, or 111
  // with exactly one melody. The built-in choice needs at least one melody. The order boxes
  // disappear only for a single melody with no own playlist allowed.
  const Case cases[] = {
      {true, 3, false, 159, true, true, true, false},
      {true, 3, true, 159, true, true, true, true},
      {false, 3, false, 95, false, true, true, false},
      {true, 0, false, 159, true, false, true, true},   // no melodies: the own playlist is forced
      {false, 0, false, 95, false, false, true, true},
      {false, 1, false, 111, false, true, false, false},  // only "Repeat playlist" stays
      {true, 1, false, 159, true, true, true, false},
  };
  for (const auto& c : cases) {
    PanelModel panel;
    // Set before the rules run, as a read would leave it, because the rules may override it when
    // there are no melodies.
    panel.rbPlayMyOwn = c.storedOwn;
    panel.applyPlaylistRules(c.allowCustom, c.melodies);
    SCOPED_TRACE(::testing::Message() << "allow " << c.allowCustom << ", melodies " << c.melodies);
    EXPECT_EQ(panel.playlistGroup.height, c.height);
    EXPECT_EQ(panel.playlistGroup.choiceVisible, c.choice);
    EXPECT_EQ(panel.playlistGroup.rbPlayBuiltInEnabled, c.builtInEnabled);
    EXPECT_EQ(panel.playlistGroup.orderBoxesVisible, c.orderBoxes);
    EXPECT_EQ(panel.rbPlayMyOwn, c.own);
  }
}

TEST(PanelModelTest, EffectRowsAndTheSelectionString) {
  PanelModel panel;
  // The length is given because the string contains a zero byte, which would otherwise end it. Of
  // the six codes, 0x78 is 120, the last row; 0x79 is 121, one too many; and the repeated 01
  // checks its row once.
  panel.checkEffects(std::string("\x78\x01\x00\x79\xFF\x01", 6));  // codes outside 1..120 name no row
  EXPECT_TRUE(panel.lbEffects[0]);
  EXPECT_TRUE(panel.lbEffects[119]);
  EXPECT_EQ(std::count(panel.lbEffects.begin(), panel.lbEffects.end(), true), 2);
  EXPECT_EQ(panel.effectSelection(), "\x01\x78");
  // A new selection replaces the old one, so an empty string clears the rows checked above.
  panel.checkEffects("");
  EXPECT_EQ(panel.effectSelection(), "");
}

}  // namespace
}  // namespace lumagrove

namespace lumagrove {
namespace {

// A title in any script names its own key: its settings are stored and read
// back, and two titles that Windows-1252 would both store as "??????" keep
// theirs apart.
TEST(SettingsKeyTest, TitlesInAnyScriptKeepTheirOwnSettings) {
  testing::TempDir dir;
  const struct {
    const char* title;
    int seconds;
  } titles[] = {{"Отпуск", 7}, {"Пляжик", 11}, {"東京の夜", 13}, {"رحلة إلى البحر", 17}, {"Łódź", 19}};
  for (const auto& t : titles) {
    FileRegistryStore store(dir / "user.reg");
    PanelModel panel;
    // A different number for each title, so that a mix-up of keys shows in the value read.
    panel.edSeconds = t.seconds;
    writeSettings(store, t.title, panel);
  }
  // Reading starts after all titles are written; if two shared a key, the later number would have
  // replaced the earlier one.
  for (const auto& t : titles) {
    SCOPED_TRACE(t.title);
    FileRegistryStore store(dir / "user.reg");
    Package package;
    package.strings[kTitle] = PackageText(utf8ToWindows1252Lossy(t.title), std::string(t.title));
    PanelModel panel;
    EXPECT_EQ(readSettings(store, package, panel, 1), std::nullopt);
    EXPECT_EQ(package.directory.DefaultSeconds, t.seconds);
    // The caption keeps the full title, not its lossy Windows-1252 form.
    EXPECT_EQ(panel.caption, t.title);
  }
}

}  // namespace
}  // namespace lumagrove
