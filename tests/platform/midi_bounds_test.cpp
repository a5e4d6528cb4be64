// SPDX-License-Identifier: GPL-3.0-or-later
// The reader that measures a MIDI file before the synthesizer is given it:
// files made here byte by byte, their events counted as FluidSynth reads
// them, melodies past the bounds refused, damaged files refused without
// harm.
#include "platform/midi/midi_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "midi_bytes.h"

namespace lumagrove {
namespace {

using testing::Bytes;
using testing::endOfTrack;
using testing::midiFile;
using testing::midiHeader;
using testing::noteOnsAtOneTick;
using testing::trackChunk;
using testing::variableLength;

constexpr int64_t kCountAll = 1'000'000'000;

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Three notes a quarter apart (96 ticks), each let go before the next.
Bytes melodyTrack() {
  return cat({{0x00, 0xc0, 0x00},                                          // program change
              {0x00, 0x90, 60, 100}, {0x60, 0x80, 60, 0},                  // C
              {0x00, 0x90, 64, 100}, {0x60, 0x80, 64, 0},                  // E
              {0x00, 0x90, 67, 100}, {0x60, 0x80, 67, 0}, endOfTrack()});  // G
}

TEST(MidiBoundsTest, ARiffMidiFileIsReadByTheMelodyItWraps) {
  const Bytes smf = midiFile({melodyTrack()});
  const Bytes riff = testing::riffMidi(smf);
  struct Case {
    const char* name;
    Bytes file;
    bool melody;  // else refused
  };
  Bytes cut = riff;
  cut.resize(cut.size() - 10);  // the data chunk runs past the end
  Bytes wave = riff;
  std::copy_n("WAVE", 4, wave.begin() + 8);
  Bytes noData = riff;
  std::copy_n("junk", 4, noData.begin() + 36);  // the data chunk's tag
  const Case cases[] = {
      {"a plain Standard MIDI File", smf, true},
      {"RIFF MIDI", riff, true},
      {"RIFF MIDI cut short", cut, false},
      {"a RIFF file of another form", wave, false},
      {"RIFF MIDI without a data chunk", noData, false},
  };
  for (const Case& c : cases) {
    if (c.melody) {
      const std::span<const uint8_t> melody = StandardMidiBytes(c.file);
      EXPECT_EQ(Bytes(melody.begin(), melody.end()), smf) << c.name;
      EXPECT_EQ(MeasureMidiLoad(melody, kCountAll).events, 8) << c.name;
    } else {
      EXPECT_THROW(StandardMidiBytes(c.file), MidiStructureError) << c.name;
    }
  }
}

TEST(MidiBoundsTest, EventsAreCountedAsTheSynthesizerReadsThem) {
  struct Case {
    const char* name;
    Bytes file;
    MidiLoad expected;
  };
  const Case cases[] = {
      {"a melody", midiFile({melodyTrack()}), {.events = 8, .mostAtOneTick = 2, .mostInOneBurst = 2}},
      // One status byte, then notes by running status: each still an event.
      {"running status", midiFile({cat({{0x00, 0x90, 60, 100}, {0x00, 64, 100}, {0x00, 67, 100}, {0x60, 60, 0},
                                        endOfTrack()})}),
       {.events = 5, .mostAtOneTick = 3, .mostInOneBurst = 3}},
      // A meta event's data is skipped by its length; the data byte after
      // it runs on its status, as FluidSynth reads it: one more meta event.
      {"running status after a meta event",
       midiFile({cat({{0x00, 0xff, 0x01, 3, 'a', 'b', 'c'}, {0x00, 0x01, 1, 'd'}, endOfTrack()})}),
       {.events = 3, .mostAtOneTick = 3, .mostInOneBurst = 3}},
      {"system exclusive skipped by its length",
       midiFile({cat({{0x00, 0xf0, 5, 0x7e, 0x7f, 0x09, 0x01, 0xf7}, {0x10, 0x90, 60, 100}, endOfTrack()})}),
       {.events = 3, .mostAtOneTick = 2, .mostInOneBurst = 3}},
      // Tracks are merged: a tick's events add up across them.
      {"two tracks at one tick", midiFile({noteOnsAtOneTick(10), noteOnsAtOneTick(20)}),
       {.events = 32, .mostAtOneTick = 32, .mostInOneBurst = 32}},
      // A delta time of four bytes: 0x0fffffff ticks later.
      {"a long delta time",
       midiFile({cat({{0x00, 0x90, 60, 100}, variableLength(0x0fffffff), {0x80, 60, 0}, endOfTrack()})}),
       {.events = 3, .mostAtOneTick = 2, .mostInOneBurst = 2}},
      // Nothing after the end of a track is read, whatever its length says.
      {"bytes after the end of a track", midiFile({cat({endOfTrack(), {0x00, 0x90, 60, 100}})}),
       {.events = 1, .mostAtOneTick = 1, .mostInOneBurst = 1}},
      {"no tracks", midiFile({}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MidiLoad load = MeasureMidiLoad(c.file, kCountAll);
    EXPECT_EQ(load.events, c.expected.events);
    EXPECT_EQ(load.mostAtOneTick, c.expected.mostAtOneTick);
    EXPECT_EQ(load.mostInOneBurst, c.expected.mostInOneBurst);
  }
}

// Notes a tick apart: at 96 ticks a quarter and 120 beats a minute a tick is
// 5.2 ms, so twenty of them fall into one burst; a tempo of one microsecond
// a quarter puts the whole track into one.
TEST(MidiBoundsTest, ABurstIsTimedByTheFilesTempo) {
  Bytes notes;
  for (int i = 0; i < 100; ++i) notes = cat({notes, {0x01, 0x90, 60, 100}});
  const Bytes fast = cat({{0x00, 0xff, 0x51, 3, 0x00, 0x00, 0x01}, notes, endOfTrack()});
  const Bytes ordinary = cat({notes, endOfTrack()});
  // Twenty notes in a burst; the end of the track joins the last note.
  EXPECT_EQ(MeasureMidiLoad(midiFile({ordinary}), kCountAll).mostInOneBurst, 21);
  EXPECT_EQ(MeasureMidiLoad(midiFile({fast}), kCountAll).mostInOneBurst, 102);
  // The tempo set in one track holds for the others too.
  const Bytes tempoOnly = cat({{0x00, 0xff, 0x51, 3, 0x00, 0x00, 0x01}, endOfTrack()});
  EXPECT_EQ(MeasureMidiLoad(midiFile({tempoOnly, ordinary}), kCountAll).mostInOneBurst, 103);
}

TEST(MidiBoundsTest, CountingStopsPastTheNumberAsked) {
  const MidiLoad load = MeasureMidiLoad(midiFile({noteOnsAtOneTick(5000), noteOnsAtOneTick(5000)}), 1200);
  EXPECT_EQ(load.events, 1201);
}

TEST(MidiBoundsTest, MelodiesPastTheBoundsAreRefusedAndTheirsKeptWhole) {
  const int64_t burst = kMidiBounds.eventsInOneBurst;
  struct Case {
    const char* name;
    Bytes file;
    bool refused;
  };
  // A track ends with its end-of-track event: noteOnsAtOneTick(n) holds n + 1.
  const Case cases[] = {
      {"a melody", midiFile({melodyTrack()}), false},
      {"as many notes at one tick as a burst may hold", midiFile({noteOnsAtOneTick(burst - 1)}), false},
      {"one note more", midiFile({noteOnsAtOneTick(burst)}), true},
      {"a burst split among tracks", midiFile({noteOnsAtOneTick(burst / 2), noteOnsAtOneTick(burst / 2)}), true},
      {"7,000,000 notes at one tick", midiFile({noteOnsAtOneTick(7'000'000)}), true},
      {"too many events spread over the melody", midiFile({testing::noteOnsApart(kMidiBounds.events + 1, 40)}), true},
      {"as many as the melody may hold", midiFile({testing::noteOnsApart(kMidiBounds.events - 1, 40)}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto passed = MidiBoundPassed(MeasureMidiLoad(c.file, kMidiBounds.events), kMidiBounds);
    EXPECT_EQ(passed.has_value(), c.refused) << passed.value_or("within");
  }
}

TEST(MidiBoundsTest, EachBoundIsNamedWhenPassed) {
  const MidiBounds bounds{.fileBytes = 100, .events = 10, .eventsInOneBurst = 3};
  struct Case {
    MidiLoad load;
    std::string expected;
  };
  const Case cases[] = {
      {{.events = 10, .mostAtOneTick = 3, .mostInOneBurst = 3}, ""},
      {{.events = 11, .mostAtOneTick = 1, .mostInOneBurst = 1}, "more than 10 events"},
      {{.events = 5, .mostAtOneTick = 2, .mostInOneBurst = 4}, "more than 3 events within a tenth of a second of play"},
  };
  for (const Case& c : cases) EXPECT_EQ(MidiBoundPassed(c.load, bounds).value_or(""), c.expected);
}

TEST(MidiBoundsTest, FilesTheSynthesizerCannotReadAreRefused) {
  struct Case {
    const char* name;
    Bytes file;
  };
  auto withHeader = [](Bytes header) { return cat({header, trackChunk(melodyTrack())}); };
  const Case cases[] = {
      {"empty", {}},
      {"no header", withHeader({'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96})},
      {"a header of seven bytes", withHeader({'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 1, 0, 96, 0})},
      {"format 3", withHeader({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 3, 0, 1, 0, 96})},
      {"SMPTE time", withHeader({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xe7, 40})},
      {"no ticks in a quarter", midiFile({melodyTrack()}, 0)},
      {"a delta time of five bytes", midiFile({cat({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}, endOfTrack()})})},
      {"data before any status", midiFile({cat({{0x00, 60, 100}, endOfTrack()})})},
      {"a system message", midiFile({cat({{0x00, 0xf8}, endOfTrack()})})},
      {"a chunk named in binary", cat({midiHeader(1), {0x00, 0xff, 'x', 'y', 0, 0, 0, 0}})},
      {"more tracks than the file holds", cat({midiHeader(2), trackChunk(melodyTrack())})},
      {"a meta event longer than its file", midiFile({{0x00, 0xff, 0x01, 0x7f, 'a'}})},
      {"system exclusive longer than its file", midiFile({{0x00, 0xf0, 0x81, 0x00, 1, 2, 3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(MeasureMidiLoad(c.file, kCountAll), MidiStructureError);
  }
}

TEST(MidiBoundsTest, AFileCutAnywhereIsRefusedWithoutHarm) {
  const Bytes whole = midiFile({melodyTrack(), noteOnsAtOneTick(3)});
  ASSERT_EQ(MeasureMidiLoad(whole, kCountAll).events, 12);
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_THROW(MeasureMidiLoad(cut, kCountAll), MidiStructureError) << length << " bytes";
  }
}

TEST(MidiBoundsTest, OddChunksAndLengthsAreReadAsTheSynthesizerReadsThem) {
  struct Case {
    const char* name;
    Bytes file;
    int64_t events;
  };
  const Bytes track = melodyTrack();
  Bytes overstated = midiFile({track});
  overstated[21] += 40;  // the last track claims 40 bytes more than the file holds
  Bytes understated = midiFile({track, noteOnsAtOneTick(2)});
  understated[21] -= 2;  // the first track's end-of-track event runs past its chunk
  const Case cases[] = {
      {"a chunk of another kind between tracks",
       cat({midiHeader(2), trackChunk(track), {'X', 'F', 'I', 'R', 0, 0, 0, 3, 1, 2, 3}, trackChunk(track)}), 16},
      {"a last track longer than its file", overstated, 8},
      {"an event running past its chunk", understated, 11},
      {"bytes after the last track", cat({midiFile({track}), {'j', 'u', 'n', 'k'}}), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MeasureMidiLoad(c.file, kCountAll).events, c.events);
  }
}

}  // namespace
}  // namespace lumagrove
