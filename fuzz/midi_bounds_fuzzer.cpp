// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a MIDI file measured before the synthesizer is given it (a
// RIFF MIDI file unwrapped first, its melody inside the bytes): the reader
// refuses or measures, never reads outside the bytes, and what it
// measures holds together (no more at one tick than in one burst, no more
// in a burst than in the file, counting stopped where it was asked to).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/midi/midi_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Counting stops low, so that a small input may pass it too.
  constexpr int64_t kCountUpTo = 20'000;
  lumagrove::MidiLoad load;
  try {
    const std::span<const uint8_t> file(data, size);
    const std::span<const uint8_t> melody = lumagrove::StandardMidiBytes(file);
    if (melody.data() < file.data() || melody.data() + melody.size() > file.data() + file.size()) std::abort();
    load = lumagrove::MeasureMidiLoad(melody, kCountUpTo);
  } catch (const lumagrove::MidiStructureError&) {
    return 0;
  }
  if (load.events > kCountUpTo + 1 || load.mostInOneBurst > load.events) std::abort();
  if (load.mostAtOneTick > load.mostInOneBurst || (load.events > 0 && load.mostAtOneTick < 1)) std::abort();
  (void)lumagrove::MidiBoundPassed(load, lumagrove::kMidiBounds);
  return 0;
}
