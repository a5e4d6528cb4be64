// SPDX-License-Identifier: GPL-3.0-or-later
// The order rules of the music and the entry sounds, with a player that
// plays nothing; the melodies are real stored files of a real package.
#include "sound/music.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>
#include <set>

#include "base/random.h"
#include "fake_player.h"
#include "files.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "package/temp_folder.h"
#include "sound/entry_sounds.h"

namespace lumagrove {
namespace {

using testing::FakePlayer;
using testing::TempDir;

// A package of `count` melodies whose files hold "melody 0", "melody 1", ...
// and two entry sounds holding "sound 0" and "sound 1".
class MusicTest : public ::testing::Test {
 protected:
  // The melodies are plain text under an .mp3 extension, which is enough because the fake player
  // only reads the files. The package is written into a program file and read back from it, and
  // `program_` keeps the path for Music and EntrySounds to copy from.
  void makePackage(int count) {
    PackagePlan plan;
    plan.strings[kTitle] = "Music";
    for (int i = 0; i < count; ++i) {
      MelodyRecord melody;
      melody.Extension = ".mp3";
      const std::string text = "melody " + std::to_string(i);
      plan.melodies.emplace_back(melody, StoredInput{std::vector<uint8_t>(text.begin(), text.end())});
    }
    for (int i = 0; i < 2; ++i) {
      EntrySoundRecord sound;
      sound.Extension = ".mp3";
      const std::string text = "sound " + std::to_string(i);
      plan.entrySounds.emplace_back(sound, StoredInput{std::vector<uint8_t>(text.begin(), text.end())});
    }
    program_ = testing::writeProgramWithPackage(dir_ / "saver", plan).string();
    FileSource source(program_);
    package_ = readPackage(source, false);
  }

  // The playlist is prepared here, so a test must call Randomize before this to fix the choice
  // made by `oneRandom`. Music works on the fixture's `player_`, where the tests read what was
  // played.
  Music music(MusicSettings settings, std::optional<std::vector<std::string>> custom = {}, bool oneRandom = false) {
    return Music(player_, package_, program_, PreparePlaylist(package_.melodies, std::move(custom), oneRandom),
                 settings);
  }

  // Serves the main thread until the melody being copied out has started.
  void settle(Music& music) {
    // Two steps are needed: the wait lets the copy finish, and the event loop then delivers its
    // completion, which starts or queues the melody.
    music.waitForCopy();
    QCoreApplication::processEvents();
  }

  // The melodies that played, by number, ending each play as it comes.
  std::vector<int> playUpTo(Music& music, std::size_t plays) {
    // Each finish() makes Music choose the next melody, and settle() lets it begin. The loop ends
    // when the music stops by itself or when `plays` melodies have begun; in the second case the
    // last one is still playing.
    music.start();
    settle(music);
    while (player_.playing && player_.contents.size() < plays) {
      player_.finish();
      settle(music);
    }
    std::vector<int> order;
    // Takes the number behind the space, so "melody 2" becomes 2.
    for (const auto& content : player_.contents) order.push_back(std::stoi(content.substr(content.find(' ') + 1)));
    return order;
  }

  TempDir dir_;
  std::string program_;
  Package package_;
  FakePlayer player_;
};

// The limit of 10 is far above the three melodies, so it is the playlist that ends the run, not
// the loop in playUpTo.
TEST_F(MusicTest, SequentialWithoutLoopPlaysEachOnceThenStops) {
  makePackage(3);
  Music m = music({.loop = false, .shuffle = false});
  EXPECT_EQ(playUpTo(m, 10), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(player_.playing);
  // Each melody was copied out to the one name of its extension, and gone when it ended.
  EXPECT_EQ(player_.played, std::vector<std::string>(3, TempFolder() + "SSSND.mp3"));
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSND.mp3"));
}

TEST_F(MusicTest, LoopWithOneMelodyRepeatsIt) {
  makePackage(1);
  Music m = music({.loop = true, .shuffle = false});
  // The fifth play is begun but not ended, which is why the player is still playing below.
  EXPECT_EQ(playUpTo(m, 5), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(player_.playing);
}

TEST_F(MusicTest, ShuffleWithoutLoopPlaysEachExactlyOnce) {
  makePackage(3);
  std::set<int> firsts;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Randomize(seed);
    // The same object is reset, not replaced, since music() hands out `player_`; the plays of the
    // last seed would otherwise count towards this one.
    player_ = FakePlayer();
    Music m = music({.loop = false, .shuffle = true});
    auto order = playUpTo(m, 10);
    ASSERT_EQ(order.size(), 3u) << "seed " << seed;
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
    EXPECT_FALSE(player_.playing);
    firsts.insert(order[0]);
  }
  EXPECT_GT(firsts.size(), 1u);  // the first melody is a random one
}

// 200 plays are 50 blocks of four, and each block must hold four different melodies, so none comes
// twice before the others were heard.
TEST_F(MusicTest, ShuffleWithLoopHoldsEveryMelodyOncePerBlock) {
  makePackage(4);
  Randomize(7);
  Music m = music({.loop = true, .shuffle = true});
  auto order = playUpTo(m, 200);
  ASSERT_EQ(order.size(), 200u);
  for (std::size_t block = 0; block < order.size(); block += 4) {
    EXPECT_EQ(std::set<int>(order.begin() + block, order.begin() + block + 4).size(), 4u) << "block at " << block;
  }
}

// One of the five is drawn when the playlist is prepared, and looping then repeats that one: three
// plays, all of the same melody. The seeds together must give more than two different choices.
TEST_F(MusicTest, PlayOneRandomMakesOneMelodyThePlaylist) {
  makePackage(5);
  std::set<int> chosen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Randomize(seed);
    player_ = FakePlayer();
    Music m = music({.loop = true, .shuffle = false}, {}, true);
    auto order = playUpTo(m, 3);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(order[0] == order[1] && order[1] == order[2]);
    chosen.insert(order[0]);
  }
  EXPECT_GT(chosen.size(), 2u);
  // With one melody the option changes nothing.
  EXPECT_EQ(PreparePlaylist(std::vector<MelodyRecord>(1), {}, true).count(), 1);
}

TEST_F(MusicTest, AStopWhileAMelodyIsCopiedOutStartsNothing) {
  makePackage(2);
  Music m = music({.loop = true, .shuffle = false});
  m.start();
  m.stop();
  // Delivers whatever the copy left in the event queue; after the stop it must not start a play or
  // leave the file behind.
  QCoreApplication::processEvents();
  EXPECT_TRUE(player_.played.empty());
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSND.mp3"));
}

TEST_F(MusicTest, AfterAStopResumePlaysTheLastMelodyAgainUnlessThePlaylistHadEnded) {
  makePackage(3);
  Music m = music({.loop = false, .shuffle = false});
  m.start();
  settle(m);
  player_.finish();
  settle(m);  // melody 1 plays
  m.stop();
  EXPECT_FALSE(player_.playing);
  // Resuming plays the stopped melody again from its start, not the one after it.
  m.resume();
  settle(m);
  EXPECT_TRUE(player_.playing);
  EXPECT_EQ(player_.contents.back(), "melody 1");
  // Once the last melody has ended, nothing plays again.
  player_.finish();
  // Melody 2 now plays, the last of the three, and the next finish() ends the playlist.
  settle(m);
  player_.finish();
  settle(m);
  EXPECT_FALSE(player_.playing);
  m.stop();
  const std::size_t plays = player_.played.size();
  // A stop and resume after the end must not bring back the last melody, so the number of plays
  // stays as it was.
  m.resume();
  settle(m);
  EXPECT_FALSE(player_.playing);
  EXPECT_EQ(player_.played.size(), plays);
}

TEST_F(MusicTest, WithAGaplessPlayerTheNextMelodyIsQueuedAndPlaysOnWithoutAPlayOfItsOwn) {
  for (const bool shuffle : {false, true}) {
    SCOPED_TRACE(shuffle ? "shuffled" : "in order");
    player_ = testing::FakePlayer{};
    // Set before the Music is made, so the player accepts queue() from the first melody on.
    player_.gapless = true;
    makePackage(3);
    Randomize(3);
    Music m = music({.loop = false, .shuffle = shuffle});
    m.start();
    settle(m);
    ASSERT_TRUE(player_.playing);
    // The first settle() started melody one; this one waits for the copy that was begun after it.
    settle(m);  // the next one copied out and queued
    EXPECT_FALSE(player_.queued.empty());
    // Taken while the second melody is already queued: queueing alone must not count as a play.
    const int firstPlays = static_cast<int>(player_.played.size());
    // The bound of 5 keeps a playlist that never ends from hanging the test.
    for (int ends = 0; ends < 5 && player_.playing; ++ends) {
      player_.finish();
      settle(m);
      // After a takeover one more melody may have to be copied and queued, so events are served
      // twice, as at the start.
      settle(m);
    }
    EXPECT_EQ(firstPlays, 1);
    // Closed before the first melody and after the last, never between them.
    EXPECT_EQ(player_.closes, 2) << "the player was closed and opened again between melodies";
    std::set<std::string> heard(player_.contents.begin(), player_.contents.end());
    EXPECT_EQ(heard, (std::set<std::string>{"melody 0", "melody 1", "melody 2"}));
    EXPECT_EQ(player_.contents.size(), 3u);
    if (!shuffle) EXPECT_EQ(player_.contents, (std::vector<std::string>{"melody 0", "melody 1", "melody 2"}));
    m.stop();
    // Two names are in use because the queued melody is copied out while the current file is still
    // being played. Both files must be gone after the stop.
    EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSND.mp3"));
    EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSNX.mp3"));
  }
}

// The player itself repeats the file, so there is one play and an empty queue however long the
// music lasts.
TEST_F(MusicTest, TheOnlyMelodyOfALoopingPlaylistLoopsInThePlayer) {
  player_.gapless = true;
  makePackage(1);
  Music m = music({.loop = true, .shuffle = false});
  m.start();
  settle(m);
  settle(m);
  EXPECT_TRUE(player_.looping);
  EXPECT_TRUE(player_.queued.empty()) << "nothing to queue after a melody that never ends";
  EXPECT_EQ(player_.played.size(), 1u);
}

// Custom files are played from where they lie, so no copy has to be waited for here. The second
// path is missing, open() throws, and the music stops there: it neither skips to the third entry
// nor loops.
TEST_F(MusicTest, ACustomFileThatIsGoneStopsTheMusic) {
  makePackage(2);
  testing::writeText(dir_ / "one.mp3", "custom one");
  Music m = music({.loop = true, .shuffle = false},
                  std::vector<std::string>{(dir_ / "one.mp3").string(), (dir_ / "deleted.mp3").string(),
                                           (dir_ / "one.mp3").string()});
  m.start();
  player_.finish();
  EXPECT_EQ(player_.played, std::vector<std::string>{(dir_ / "one.mp3").string()});
  EXPECT_FALSE(player_.playing);
  // The user's own file is never deleted.
  m.stop();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "one.mp3"));
}

// Only a successful end leads to the next melody. Even with looping on, any other value leaves the
// count at the one play that was begun.
TEST_F(MusicTest, APlayThatFailsOrIsCutShortEndsThePlaylist) {
  for (NotifyValue end : {NotifyValue::Failure, NotifyValue::Aborted, NotifyValue::Superseded}) {
    makePackage(3);
    player_ = FakePlayer();
    Music m = music({.loop = true, .shuffle = false});
    m.start();
    settle(m);
    player_.finish(end);
    settle(m);
    EXPECT_EQ(player_.played.size(), 1u);
  }
}

TEST_F(MusicTest, EntrySoundsCutEachOtherOffAndLeaveNoFileBehind) {
  makePackage(1);
  // Entry sounds have a player of their own, so their plays and closes are counted apart from
  // those of the music.
  FakePlayer sounds;
  EntrySounds entry(sounds, package_, program_);
  Music m = music({.loop = false, .shuffle = false});
  m.start();
  settle(m);
  // The sound plays before the call returns, so unlike the music it needs no settle().
  entry.LoadEnterSound(0);
  EXPECT_EQ(sounds.contents, std::vector<std::string>{"sound 0"});
  // A melody and an entry sound of one extension keep apart.
  EXPECT_EQ(testing::readText(TempFolder() + "SSSnd.mp3"), "sound 0");
  // The two names differ only in the case of their last letters, so this holds only where file
  // names are case-sensitive.
  EXPECT_EQ(testing::readText(TempFolder() + "SSSND.mp3"), "melody 0");
  entry.LoadEnterSound(1);  // while the first still plays
  EXPECT_EQ(sounds.contents, (std::vector<std::string>{"sound 0", "sound 1"}));
  EXPECT_EQ(sounds.closes, 2);
  // The package has two sounds, 0 and 1. An index past them plays nothing, but still removes the
  // file of the sound before it.
  entry.LoadEnterSound(7);  // no such record: nothing plays, the last file goes
  EXPECT_EQ(sounds.played.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSnd.mp3"));
  m.stop();
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSSND.mp3"));
}

}  // namespace
}  // namespace lumagrove
