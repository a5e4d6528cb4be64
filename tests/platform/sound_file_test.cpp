// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sound files decoded for a render: any rate and channel count comes
// out as 48 kHz stereo of the file's length; MIDI is synthesized to the
// length of its notes; a file without sound is refused.
#include "platform/sound_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio.h"
#include "files.h"
#include "midi_bytes.h"
#include "platform/media_player.h"
#include "platform/midi/midi_bounds.h"

namespace lumagrove {
namespace {

using testing::TempDir;

double seconds(const StereoSamples& samples) { return static_cast<double>(samples.size() / 2) / 48000; }

float loudest(const StereoSamples& samples) {
  float top = 0;
  for (float sample : samples) top = std::max(top, std::abs(sample));
  return top;
}

TEST(SoundFileTest, FilesOfEachKindDecodeToStereoOfTheirLength) {
  TempDir dir;
  struct Case {
    const char* file;
    double seconds;
  };
  const Case cases[] = {{"tone.wav", 0.5},  {"tone.ogg", 0.7},  {"tone.mp3", 0.4},
                        {"tone.flac", 1.0}, {"tone.aac", 0.6},  {"tone.aiff", 0.5}};
  for (const auto& c : cases) {
    testing::writeTone(dir / c.file, 440, c.seconds);
    const StereoSamples samples = DecodeSoundFile((dir / c.file).string(), 48000);
    EXPECT_EQ(samples.size() % 2, 0u) << c.file;
    // MP3 adds its encoder's padding at the start.
    EXPECT_NEAR(seconds(samples), c.seconds, 0.06) << c.file;
    EXPECT_GT(loudest(samples), 0.05f) << c.file;
  }
}

TEST(SoundFileTest, AMidiMelodyIsSynthesizedToTheLengthOfItsNotes) {
  TempDir dir;
  testing::writeMidi(dir / "tune.mid", {60, 64, 67}, 0.3);
  const StereoSamples samples = DecodeSoundFile((dir / "tune.mid").string(), 48000);
  // Three notes of 0.3 s, then the last note's release.
  EXPECT_GT(seconds(samples), 0.85);
  EXPECT_LT(seconds(samples), 3.0);
  EXPECT_GT(loudest(samples), 0.01f);
}

TEST(SoundFileTest, ARiffMidiMelodyIsSynthesizedAsTheMelodyItWraps) {
  TempDir dir;
  testing::writeMidi(dir / "tune.mid", {60, 64, 67}, 0.3);
  testing::writeBytes(dir / "tune.rmi", testing::riffMidi(testing::readBytes(dir / "tune.mid")));
  const StereoSamples plain = DecodeSoundFile((dir / "tune.mid").string(), 48000);
  const StereoSamples wrapped = DecodeSoundFile((dir / "tune.rmi").string(), 48000);
  EXPECT_GT(loudest(wrapped), 0.01f);
  EXPECT_EQ(wrapped.size(), plain.size());
}

TEST(SoundFileTest, AMidiMelodyEndsWithItsFileEvenWithANoteNeverReleased) {
  TempDir dir;
  testing::writeHeldMidi(dir / "held.mid", 1.0);
  const StereoSamples samples = DecodeSoundFile((dir / "held.mid").string(), 48000);
  // The note sounds to the end of the file, then its release: a few seconds
  // at most, not the quarter of an hour long sounds are cut at.
  EXPECT_GT(seconds(samples), 0.95);
  EXPECT_LT(seconds(samples), 1.0 + 3.0 + 0.1);
}

TEST(SoundFileTest, AMidiMelodyIsSynthesizedOnlyAsFarAsAsked) {
  TempDir dir;
  testing::writeMidi(dir / "long.mid", std::vector<int>(24, 60), 0.5);  // twelve seconds of notes
  for (double asked : {0.5, 1.0, 2.5}) {
    SCOPED_TRACE(asked);
    EXPECT_NEAR(seconds(SynthesizeMidiFile((dir / "long.mid").string(), 48000, asked)), asked, 0.001);
    EXPECT_NEAR(seconds(DecodeSoundFile((dir / "long.mid").string(), 48000, asked)), asked, 0.001);
  }
  // Asked for more than the melody holds: the melody, to the end of its notes.
  const double whole = seconds(SynthesizeMidiFile((dir / "long.mid").string(), 48000, 60));
  EXPECT_GT(whole, 11.9);
  EXPECT_LT(whole, 12.0 + 3.1);
}

// The melodies that held the synthesizer for a minute: refused before it
// is given them.
TEST(SoundFileTest, AMidiMelodyPastTheBoundsIsRefused) {
  TempDir dir;
  const testing::Bytes files[] = {testing::midiFile({testing::noteOnsAtOneTick(7'000'000)}),
                                  testing::midiFile({testing::noteOnsAtOneTick(kMidiBounds.eventsInOneBurst)})};
  for (const testing::Bytes& file : files) {
    testing::writeBytes(dir / "bomb.mid", file);
    EXPECT_THROW(SynthesizeMidiFile((dir / "bomb.mid").string(), 48000), MediaError) << file.size() << " bytes";
  }
}

TEST(SoundFileTest, FilesWithoutSoundAreRefused) {
  TempDir dir;
  testing::writeText(dir / "text.wav", "not a sound at all");
  testing::writeText(dir / "text.mid", "not a melody either");
  ASSERT_EQ(testing::runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=red:size=16x12:rate=25",
                                 "-frames:v", "3", (dir / "silent.mp4").string()}),
            0);
  for (const char* file : {"text.wav", "text.mid", "silent.mp4", "missing.ogg"}) {
    EXPECT_THROW(DecodeSoundFile((dir / file).string(), 48000), MediaError) << file;
  }
}

}  // namespace
}  // namespace lumagrove
