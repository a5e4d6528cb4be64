// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/file_registry_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "files.h"
#include "process.h"

namespace lumagrove {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Exercises a registry-like store kept in one text file, by writing through keys and then looking
// at the result through a second store on the same path or in the raw text. A key handle and the
// file must agree at any moment, since several programs may share the file: writes merge with what
// others wrote, and refused names or malformed contents leave the bytes as they were. Tests that
// plant a file by hand create its parent directory first. One test kills a separate writer process
// to see that the file stays readable.
class FileRegistryStoreTest : public ::testing::Test {
 protected:
  // The order of these members matters: file_ is built from dir_, and store_ from file_.
  TempDir dir_;
  std::filesystem::path file_ = dir_ / "lumagrove" / "user.reg";
  FileRegistryStore store_{file_};
};

TEST_F(FileRegistryStoreTest, EveryTypeSurvivesTheFile) {
  auto key = store_.openKey("Software\\Lumagrove\\Round Trip", true);
  ASSERT_TRUE(key);
  std::string allCodes;
  for (int code = 1; code < 256; ++code) allCodes += static_cast<char>(code);
  key->writeNumber("Seconds", 60);
  key->writeNumber("Negative", -7);
  key->writeNumber("Largest", INT32_MAX);
  key->writeString("Text", "caf\u00e9 \"quoted\" \\ back");
  key->writeString("Empty", "");
  key->writeString("Controls", "\x01\x02\t\x7f");

  FileRegistryStore other(file_);  // another program reading the same file
  // Key and value names are looked up in a different letter case from the one they were written
  // in, and must still be found.
  auto read = other.openKey("software\\lumagrove\\round trip", false);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->readNumber("Seconds"), 60);
  EXPECT_EQ(read->readNumber("negative"), -7);
  EXPECT_EQ(read->readNumber("Largest"), INT32_MAX);
  EXPECT_EQ(read->readString("Text"), "caf\u00e9 \"quoted\" \\ back");
  EXPECT_EQ(read->readString("Empty"), "");
  EXPECT_EQ(read->readString("Controls"), "\x01\x02\t\x7f");
  EXPECT_EQ(read->valueType("Seconds"), ValueType::Number);
  EXPECT_EQ(read->valueType("Text"), ValueType::String);
  EXPECT_FALSE(read->valueExists("Nothing"));
  // A read does not convert between types; asking for the wrong one throws.
  EXPECT_THROW(read->readNumber("Text"), RegistryError);
  EXPECT_THROW(read->readString("Seconds"), RegistryError);

  key->deleteValue("Text");
  // The second store was made before the deletion, so opening the key again has to show the file's
  // present state.
  EXPECT_FALSE(other.openKey("Software\\Lumagrove\\Round Trip", false)->valueExists("Text"));
  EXPECT_TRUE(readText(file_).starts_with("Windows Registry Editor Version 5.00\n"));
}

TEST_F(FileRegistryStoreTest, NamesWithLineBreaksAreRefusedAndTheFileStaysReadable) {
  store_.openKey("Software\\Lumagrove\\Other", true)->writeNumber("Seconds", 9);
  const std::string before = readText(file_);
  for (const char* title : {"Two\nLines", "Carriage\rReturn", "Tab\tbed"}) {
    SCOPED_TRACE(title);
    std::string path = std::string("Software\\Lumagrove\\") + title;
    // A bad name counts as a missing key when only looking, but throws when the key would have to
    // be made.
    EXPECT_EQ(store_.openKey(path, false), nullptr);
    EXPECT_THROW(store_.openKey(path, true), RegistryError);
    EXPECT_EQ(readText(file_), before);
  }
  auto key = store_.openKey("Software\\Lumagrove\\Other", true);
  EXPECT_THROW(key->writeNumber("Bad\nName", 1), RegistryError);
  EXPECT_EQ(readText(file_), before);
  // Every screen saver of the user still reads its settings.
  EXPECT_EQ(FileRegistryStore(file_).openKey("Software\\Lumagrove\\Other", false)->readNumber("Seconds"), 9);
}

TEST_F(FileRegistryStoreTest, AMissingKeyIsOnlyMadeWhenAskedFor) {
  EXPECT_EQ(store_.openKey("Software\\Lumagrove\\Nobody", false), nullptr);
  // Looking for a key must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_TRUE(store_.openKey("Software\\Lumagrove\\Somebody", true));
  EXPECT_TRUE(store_.openKey("Software\\Lumagrove\\Somebody", false));
  // An opened key is written at once, even without a value in it.
  EXPECT_NE(readText(file_).find("[HKEY_CURRENT_USER\\Software\\Lumagrove\\Somebody]"), std::string::npos);
}

TEST_F(FileRegistryStoreTest, WritesKeepOtherKeysAndValuesAndOtherWritersValues) {
  std::filesystem::create_directories(file_.parent_path());
  writeText(file_,
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Else]\r\n"
            "\"Mystery\"=hex(7):41,00,00,00,00,00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Lumagrove\\A]\r\n\"Kept\"=dword:00000001\r\n");
  auto first = store_.openKey("Software\\Lumagrove\\A", false);
  // This store is a temporary, gone before the key writes, so a key has to work without the store
  // that opened it.
  auto second = FileRegistryStore(file_).openKey("Software\\Lumagrove\\A", false);
  first->writeNumber("One", 1);
  second->writeNumber("Two", 2);  // opened before "One" was written; must not lose it
  auto now = store_.openKey("Software\\Lumagrove\\A", false);
  EXPECT_EQ(now->readNumber("Kept"), 1);
  EXPECT_EQ(now->readNumber("One"), 1);
  EXPECT_EQ(now->readNumber("Two"), 2);
  // The unknown value keeps its data, though its line now ends in LF where the planted text had CR
  // LF.
  EXPECT_NE(readText(file_).find("\"Mystery\"=hex(7):41,00,00,00,00,00\n"), std::string::npos);
}

TEST_F(FileRegistryStoreTest, AMalformedFileIsRefusedAndNeverOverwritten) {
  std::filesystem::create_directories(file_.parent_path());
  const std::string broken =
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\Lumagrove\\A]\n\"Seconds\"=dword:zz\n";
  writeText(file_, broken);
  try {
    store_.openKey("Software\\Lumagrove\\A", false);
    ADD_FAILURE() << "a malformed file was read";
  } catch (const RegistryError& error) {
    EXPECT_NE(std::string(error.what()).find(file_.string() + ":3:"), std::string::npos) << error.what();
  }
  // Even an update that changes nothing has to throw, because writing back a file that was not
  // understood would lose its contents.
  EXPECT_THROW(store_.update([](RegFile&) {}), RegistryError);
  EXPECT_EQ(readText(file_), broken);
}

// Starts the writer probe; returns its pid once it has opened its key.
pid_t startWriter(const std::filesystem::path& file) {
  // The caller owns the process and has to kill and reap it.
  return testing::spawnAndReadFirstLine({STORE_WRITER_PROBE, file.string()}).pid;
}

TEST_F(FileRegistryStoreTest, AWriterKilledMidWriteLeavesAWholeFile) {
  int lastRound = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    pid_t pid = startWriter(file_);
    ASSERT_GT(pid, 0);
    // The waits grow from 20 to 163 ms, so that the kills land at different points of the writer's
    // rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 13 * attempt));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    auto key = FileRegistryStore(file_).openKey("Software\\Lumagrove\\Probe", false);
    ASSERT_TRUE(key) << "attempt " << attempt;
    if (!key->valueExists("Copy")) continue;  // killed before its first round ended
    int round = key->readNumber("Round");
    int copy = key->readNumber("Copy");
    // Each value is written whole: "Copy" trails "Round" by at most one round.
    EXPECT_TRUE(copy == round || copy == round - 1) << round << " / " << copy;
    EXPECT_TRUE(key->readString("Filler").starts_with(std::string(2000, 'x')));
    lastRound = round;
  }
  // Stays 0 if each attempt was skipped for want of "Copy", in which case the loop would have
  // compared nothing.
  EXPECT_GT(lastRound, 0);
  // The next write clears what a killed writer left beside the file.
  store_.openKey("Software\\Lumagrove\\Probe", true)->writeNumber("After", 1);
  for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
    auto name = entry.path().filename().string();
    EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name;
  }
}

TEST(FileRegistryStorePathTest, FollowsXdgConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; after this, saved only tells
  // whether the variable was set.
  std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(FileRegistryStore::defaultPath(), "/somewhere/config/lumagrove/user.reg");
  unsetenv("XDG_CONFIG_HOME");
  // Makes sure HOME has a value, since the expected path below is built from getenv without a null
  // check.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
  EXPECT_EQ(FileRegistryStore::defaultPath(),
            std::filesystem::path(std::getenv("HOME")) / ".config" / "lumagrove" / "user.reg");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace lumagrove
