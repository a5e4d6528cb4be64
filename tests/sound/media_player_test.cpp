// SPDX-License-Identifier: GPL-3.0-or-later
// The real players: files made here, played through mpv and the MIDI
// synthesizer into files, the notifications as the show receives them.
#include "platform/media_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "audio.h"
#include "files.h"
#include "midi_bytes.h"
#include "platform/midi/midi_bounds.h"

namespace lumagrove {
namespace {

using testing::describe;
using testing::soundings;
using testing::TempDir;

class MediaPlayerTest : public ::testing::Test {
 protected:
  MediaPlayerTest() { setenv("LUMAGROVE_AUDIO_OUTPUT", ("file:" + dir_.path().string()).c_str(), 1); }
  ~MediaPlayerTest() override { unsetenv("LUMAGROVE_AUDIO_OUTPUT"); }

  // Plays `file` to its end; the notification's value, or none within 10 s.
  std::optional<NotifyValue> playToEnd(MediaPlayer& player, const std::filesystem::path& file) {
    std::optional<NotifyValue> ended;
    player.OnNotify = [&](MediaPlayer& from) { ended = from.notifyValue(); };
    player.setFileName(file.string());
    player.open();
    player.play();
    serveFor(10000, [&] { return ended.has_value(); });
    return ended;
  }

  static void serveFor(int milliseconds, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  TempDir dir_;
};

TEST_F(MediaPlayerTest, EveryAudioFormatPlaysToItsEndAndSounds) {
  struct Case {
    const char* name;
    double hz;
  };
  const Case cases[] = {{"tone.wav", 440}, {"tone.mp3", 660}, {"tone.ogg", 880}, {"tone.flac", 550}};
  auto player = makeMediaPlayer("music");
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeTone(dir_ / c.name, c.hz, 0.5);
    EXPECT_EQ(playToEnd(*player, dir_ / c.name), NotifyValue::Successful);
    expected += (expected.empty() ? "" : " ") + std::to_string(int(c.hz));
  }
  const auto heard = soundings(dir_ / "music.pcm", {440, 550, 660, 880});
  EXPECT_EQ(describe(heard), expected);
  for (const auto& c : cases) EXPECT_NEAR(secondsOf(heard, std::to_string(int(c.hz))), 0.5, 0.1) << c.name;
}

TEST_F(MediaPlayerTest, MidiPlaysThroughTheSynthesizer) {
  testing::writeMidi(dir_ / "tune.mid", {60, 64, 67, 72}, 0.25);
  auto player = makeMediaPlayer("music");
  player->setVolume(25);  // a quarter of the show's level: the notes' tails fall silent between them
  EXPECT_EQ(playToEnd(*player, dir_ / "tune.mid"), NotifyValue::Successful);
  // Four piano notes a quarter second apart, each fading before the next;
  // the melody ends once the last has faded, not seconds later.
  const auto heard = soundings(dir_ / "music.pcm", {});
  std::string sounds = describe(heard, 0.05);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 'o'), 4) << sounds;  // "other" four times
  double total = 0;
  for (const auto& run : heard) total += run.seconds;
  EXPECT_GT(total, 1.0);
  EXPECT_LT(total, 3.0);
}

TEST_F(MediaPlayerTest, AMidiMelodyWithANoteNeverReleasedEndsWithItsFile) {
  testing::writeHeldMidi(dir_ / "held.mid", 0.5);
  auto player = makeMediaPlayer("music");
  EXPECT_EQ(playToEnd(*player, dir_ / "held.mid"), NotifyValue::Successful) << "the melody never ended";
  double total = 0;
  for (const auto& run : soundings(dir_ / "music.pcm", {})) total += run.seconds;
  EXPECT_LT(total, 0.5 + 3.0 + 0.1);
}

TEST_F(MediaPlayerTest, ClosingNeverNotifies) {
  testing::writeTone(dir_ / "a.mp3", 440, 0.3);
  testing::writeMidi(dir_ / "b.mid", {60}, 0.3);
  for (const char* name : {"a.mp3", "b.mid"}) {
    SCOPED_TRACE(name);
    auto player = makeMediaPlayer("music");
    int notifications = 0;
    player->OnNotify = [&](MediaPlayer&) { ++notifications; };
    player->setFileName((dir_ / name).string());
    player->open();
    player->play();
    player->close();
    serveFor(1500);
    EXPECT_EQ(notifications, 0);
  }
}

TEST_F(MediaPlayerTest, FilesThatCannotBePlayed) {
  auto player = makeMediaPlayer("music");
  player->setFileName((dir_ / "missing.mp3").string());
  EXPECT_THROW(player->open(), MediaError);
  testing::writeText(dir_ / "noise.mid", "not a MIDI file");
  player->setFileName((dir_ / "noise.mid").string());
  EXPECT_THROW(player->open(), MediaError);
  // A file that opens but cannot be decoded ends its play with a failure.
  testing::writeText(dir_ / "noise.mp3", std::string(4000, 'x'));
  EXPECT_EQ(playToEnd(*player, dir_ / "noise.mp3"), NotifyValue::Failure);
}

// A melody that would hold the synthesizer (and the show's stop) for a
// minute is refused at open, as any file that cannot play: the show skips it.
TEST_F(MediaPlayerTest, AMidiMelodyPastTheBoundsIsRefusedAtOpen) {
  struct Case {
    const char* name;
    testing::Bytes file;
  };
  const Case cases[] = {
      {"7,000,000 notes at one tick", testing::midiFile({testing::noteOnsAtOneTick(7'000'000)})},
      {"too many notes in one burst", testing::midiFile({testing::noteOnsAtOneTick(kMidiBounds.eventsInOneBurst)})},
      {"too many notes", testing::midiFile({testing::noteOnsApart(kMidiBounds.events, 1)})},
  };
  auto player = makeMediaPlayer("music");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeBytes(dir_ / "bomb.mid", c.file);
    player->setFileName((dir_ / "bomb.mid").string());
    EXPECT_THROW(player->open(), MediaError);
  }
}

TEST_F(MediaPlayerTest, WithoutADeviceAPlayIsPacedAsIfHeard) {
  setenv("LUMAGROVE_AUDIO_OUTPUT", "null", 1);
  testing::writeTone(dir_ / "a.ogg", 440, 0.4);
  testing::writeMidi(dir_ / "b.mid", {60}, 0.4);
  for (const char* name : {"a.ogg", "b.mid"}) {
    SCOPED_TRACE(name);
    auto player = makeMediaPlayer("music");
    EXPECT_EQ(playToEnd(*player, dir_ / name), NotifyValue::Successful);
  }
}

}  // namespace
}  // namespace lumagrove
