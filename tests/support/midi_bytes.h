// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI Files made byte by byte, for the tests of what reads and
// plays them: a track's events are written out as given, then framed.
#pragma once

#include <cstdint>
#include <vector>

namespace lumagrove::testing {

using Bytes = std::vector<uint8_t>;

// A delta time or a length, seven bits a byte.
Bytes variableLength(uint32_t value);
// The end-of-track meta event at the tick of the event before it.
Bytes endOfTrack();
// An MTrk chunk holding `events`.
Bytes trackChunk(const Bytes& events);
// An MThd chunk of format 1.
Bytes midiHeader(uint16_t tracks, uint16_t division = 96);
// A header for `tracks` and their chunks.
Bytes midiFile(const std::vector<Bytes>& tracks, uint16_t division = 96);

// `smf` wrapped as a RIFF MIDI file (.rmi): an "INFO" list chunk, then
// `smf` as the "data" chunk.
Bytes riffMidi(const Bytes& smf);

// `count` note-ons at tick 0 (one status byte, then running status), and
// the end of the track: count + 1 events.
Bytes noteOnsAtOneTick(int64_t count);
// `count` note-ons `ticksApart`, and the end of the track.
Bytes noteOnsApart(int64_t count, uint32_t ticksApart);

}  // namespace lumagrove::testing
