// SPDX-License-Identifier: GPL-3.0-or-later
// How much a Standard MIDI File asks of the synthesizer, read before
// FluidSynth is given it. A melody of millions of events (a few kilobytes
// once compressed in a package) would keep the synthesizer busy for a minute
// in one call, and the show could not stop it meanwhile: such a file is
// refused before it plays.
//
// The reader follows the structure FluidSynth reads (MThd, then as many
// MTrk chunks as the header says, other chunks skipped; variable-length
// delta times of at most four bytes; running status kept across every
// status byte, meta and system exclusive ones too, as FluidSynth keeps it),
// so that what it counts is at least what FluidSynth loads. What FluidSynth
// would refuse anyway (SMPTE time, a status it does not know, a file cut
// short) is refused here as not being a melody.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace lumagrove {

// Bytes that are no Standard MIDI File FluidSynth can read.
class MidiStructureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a melody asks of the synthesizer, all its tracks merged.
struct MidiLoad {
  int64_t events = 0;         // channel, meta and system exclusive events
  int64_t mostAtOneTick = 0;  // events at one tick, whatever their tracks
  // Events within any kMidiBurstMicros of play (at the file's tempos): what
  // one call of the synthesizer may have to send at once.
  int64_t mostInOneBurst = 0;
};

// One burst: the sound device is handed 4096 frames a call (93 ms at
// 44.1 kHz), the player without a device 10 ms; every event due within that
// time is sent in the same call.
inline constexpr int64_t kMidiBurstMicros = 100'000;

struct MidiBounds {
  std::uintmax_t fileBytes;
  int64_t events;
  int64_t eventsInOneBurst;  // which bounds the events at one tick too
};

// The largest of the 41 General MIDI files of Debian's planetblupi-music-midi
// and openttd-openmsx (bench/midi_bounds.sh): 191,817 bytes (music009.mid),
// 56,409 events (music002.mid), 279 events at one tick and in one burst
// (modern_motion.mid, its start). The bounds leave them a margin of eight
// times and more. A stop of the largest melody they allow (bursts of 4,000
// notes, 500,000 events), at its worst moment, waited 88 ms for the player
// without a device (bench/midi_bomb.sh); freeing the player's events takes
// a part of that, which grows with the events.
inline constexpr MidiBounds kMidiBounds{.fileBytes = 8u << 20, .events = 500'000, .eventsInOneBurst = 4'000};

// The Standard MIDI File in `file`: `file` itself, or the "data" chunk of a
// RIFF MIDI file (RMID, the .rmi files Windows made), which FluidSynth does
// not unwrap. Throws MidiStructureError for a RIFF file without a data
// chunk inside it.
std::span<const uint8_t> StandardMidiBytes(std::span<const uint8_t> file);

// Measures `file`; stops reading once more than `countUpTo` events are
// counted (events is then countUpTo + 1, the other counts of what was read).
// Throws MidiStructureError.
MidiLoad MeasureMidiLoad(std::span<const uint8_t> file, int64_t countUpTo);

// Why `load` is past `bounds`; empty within them.
std::optional<std::string> MidiBoundPassed(const MidiLoad& load, const MidiBounds& bounds);

}  // namespace lumagrove
