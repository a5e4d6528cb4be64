// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own playlist in a real settings file.
#include "sound/custom_playlist.h"

#include <gtest/gtest.h>

#include "files.h"
#include "settings/file_registry_store.h"

namespace lumagrove {
namespace {

using testing::TempDir;

class CustomPlaylistTest : public ::testing::Test {
 protected:
  // Opens the key that the playlist functions use for "Garden", so the tests can read and write
  // single values behind their back.
  std::unique_ptr<RegistryKey> key() { return store_.openKey("Software\\Lumagrove\\Garden\\PlayList", true); }
  TempDir dir_;
  // Declared after `dir_`, because its path is built from it.
  FileRegistryStore store_{dir_ / "user.reg"};
};

// Five entries, then three: item0 to item2 are overwritten and item3 is deleted. That gap is
// enough to end the list, since reading stops at the first missing number.
TEST_F(CustomPlaylistTest, SavingAShorterListDeletesOnlyTheNextValue) {
  SaveCustomPlayList(store_, "Garden", {"/a", "/b", "/c", "/d", "/e"});
  SaveCustomPlayList(store_, "Garden", {"/x", "/y", "/z"});
  auto k = key();
  EXPECT_EQ(k->readString("item0"), "/x");
  EXPECT_EQ(k->readString("item2"), "/z");
  EXPECT_FALSE(k->valueExists("item3"));
  EXPECT_EQ(k->readString("item4"), "/e");  // out of reach, not deleted
  EXPECT_EQ(LoadCustomPlayList(store_, "Garden"), (std::vector<std::string>{"/x", "/y", "/z"}));
  EXPECT_EQ(LoadCustomPlayListNoWindow(store_, "Garden").size(), 3u);
}

// An empty value is not a gap: both readers go on to item2, but only the playback list keeps the
// empty entry.
TEST_F(CustomPlaylistTest, AnEmptyValueIsDroppedByTheEditorAndKeptByPlayback) {
  auto k = key();
  k->writeString("item0", "/first.mp3");
  k->writeString("item1", "");
  k->writeString("item2", "/third.mp3");
  EXPECT_EQ(LoadCustomPlayList(store_, "Garden"), (std::vector<std::string>{"/first.mp3", "/third.mp3"}));
  EXPECT_EQ(LoadCustomPlayListNoWindow(store_, "Garden"), (std::vector<std::string>{"/first.mp3", "", "/third.mp3"}));
}

TEST_F(CustomPlaylistTest, ReadingStopsAtTheFirstGapAndNeverWritesTheFile) {
  auto k = key();
  k->writeString("item0", "/a");
  k->writeString("item2", "/c");
  EXPECT_EQ(LoadCustomPlayListNoWindow(store_, "Garden"), std::vector<std::string>{"/a"});
  TempDir other;
  // The store's file doesn't exist yet; reading must give an empty list without creating it.
  FileRegistryStore empty(other / "user.reg");
  EXPECT_TRUE(LoadCustomPlayListNoWindow(empty, "Garden").empty());
  EXPECT_FALSE(std::filesystem::exists(other / "user.reg"));
}

TEST_F(CustomPlaylistTest, ADamagedStoreGivesAnEmptyListAndIsNotWritten) {
  // Neither loading nor saving may replace a file that can't be read as settings, so its text must
  // come through both unchanged.
  testing::writeText(dir_ / "user.reg", "not a settings file");
  EXPECT_TRUE(LoadCustomPlayList(store_, "Garden").empty());
  SaveCustomPlayList(store_, "Garden", {"/a"});
  EXPECT_EQ(testing::readText(dir_ / "user.reg"), "not a settings file");
}

}  // namespace
}  // namespace lumagrove
