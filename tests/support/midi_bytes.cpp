// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_bytes.h"

namespace lumagrove::testing {
namespace {

// Builds MIDI files from the inside out: event bytes are framed by trackChunk, and midiFile puts a
// header before the chunks. Lengths are taken from the finished contents, so events must be
// complete before they are framed, including their endOfTrack(), which trackChunk does not add.
// Numbers in MIDI chunks are big-endian, while the RIFF wrapper's sizes are little-endian.
void putBigEndian(Bytes& out, uint32_t value, int count) {
  for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

Bytes variableLength(uint32_t value) {
  // The last byte is made first and the higher groups are put before it with the top bit set: 200
  // gives 0x48, then 0x81 in front. Zero still yields one byte.
  Bytes out{static_cast<uint8_t>(value & 0x7f)};
  for (value >>= 7; value; value >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (value & 0x7f)));
  return out;
}

Bytes endOfTrack() { return {0x00, 0xff, 0x2f, 0x00}; }

Bytes trackChunk(const Bytes& events) {
  Bytes out{'M', 'T', 'r', 'k'};
  putBigEndian(out, static_cast<uint32_t>(events.size()), 4);
  append(out, events);
  return out;
}

Bytes midiHeader(uint16_t tracks, uint16_t division) {
  Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  putBigEndian(out, tracks, 2);
  putBigEndian(out, division, 2);
  return out;
}

Bytes midiFile(const std::vector<Bytes>& tracks, uint16_t division) {
  Bytes out = midiHeader(static_cast<uint16_t>(tracks.size()), division);
  for (const Bytes& track : tracks) append(out, trackChunk(track));
  return out;
}

Bytes noteOnsAtOneTick(int64_t count) {
  Bytes out;
  // Four bytes for the first note, three for each further one and four for the end: 3 * count + 5,
  // so this never reallocates.
  out.reserve(static_cast<std::size_t>(count) * 3 + 8);
  out.insert(out.end(), {0x00, 0x90, 60, 100});
  // The status byte is left out, since 0x90 from the first note still holds. Notes stay within 36
  // to 95; the first is written regardless, so count must be at least 1.
  for (int64_t i = 1; i < count; ++i) out.insert(out.end(), {0x00, static_cast<uint8_t>(36 + i % 60), 100});
  append(out, endOfTrack());
  return out;
}

Bytes noteOnsApart(int64_t count, uint32_t ticksApart) {
  // The gap is the same for each note after the first, so it is encoded once.
  const Bytes delta = variableLength(ticksApart);
  Bytes out{0x00, 0x90, 60, 100};
  for (int64_t i = 1; i < count; ++i) {
    append(out, delta);
    out.insert(out.end(), {static_cast<uint8_t>(36 + i % 60), 100});
  }
  append(out, endOfTrack());
  return out;
}

Bytes riffMidi(const Bytes& smf) {
  const auto size32 = [](std::size_t size) {
    return Bytes{uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
  };
  // The size 3 counts "abc" but not the padding zero, while the list's own size of 16 includes it.
  const Bytes info = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // padded to even
  Bytes body = {'R', 'M', 'I', 'D', 'L', 'I', 'S', 'T'};
  const Bytes infoSize = size32(info.size());
  body.insert(body.end(), infoSize.begin(), infoSize.end());
  body.insert(body.end(), info.begin(), info.end());
  body.insert(body.end(), {'d', 'a', 't', 'a'});
  const Bytes dataSize = size32(smf.size());
  body.insert(body.end(), dataSize.begin(), dataSize.end());
  body.insert(body.end(), smf.begin(), smf.end());
  // The padding byte counts in the RIFF size but not in the data size: 5 bytes of `smf` give a
  // data size of 5 and a body of 42.
  if (smf.size() % 2) body.push_back(0);
  Bytes file = {'R', 'I', 'F', 'F'};
  const Bytes riffSize = size32(body.size());
  file.insert(file.end(), riffSize.begin(), riffSize.end());
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace lumagrove::testing
