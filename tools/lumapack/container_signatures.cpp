// SPDX-License-Identifier: GPL-3.0-or-later
#include "container_signatures.h"

#include <algorithm>
#include <array>
#include <functional>

namespace lumagrove::lumapack {
namespace {

// Recognises sound and video containers by the opening bytes of a file, without decoding anything.
// InPlayableContainer goes through kContainers, a table of names and predicates, and stops at the
// first predicate that holds. The predicates rest on one bounds-checked comparison, with small
// helpers for formats that need more than a single fixed prefix. The caller supplies the bytes,
// and a start too short for a signature just fails to match it.
bool at(std::string_view start, std::size_t offset, std::string_view bytes) {
  // The size test must come first, since substr throws when the offset lies past the end.
  return start.size() >= offset + bytes.size() && start.substr(offset, bytes.size()) == bytes;
}

bool riffOf(std::string_view start, std::string_view form) { return at(start, 0, "RIFF") && at(start, 8, form); }

// An MPEG audio or ADTS frame: eleven (AAC: twelve) set bits of sync.
bool audioFrame(std::string_view start) {
  return start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
         (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0;
}

// An MPEG transport stream: a sync byte every 188 bytes (192 for M2TS, after
// its four-byte time code).
bool transportStream(std::string_view start) {
  // One 0x47 is merely the letter G, so a second one a packet later is required.
  return (at(start, 0, "\x47") && at(start, 188, "\x47")) || (at(start, 4, "\x47") && at(start, 196, "\x47"));
}

// An ISO media file (MP4, M4A, MOV, 3GP): its first box.
bool isoMedia(std::string_view start) {
  constexpr std::array<std::string_view, 6> kFirstBoxes = {"ftyp", "moov", "mdat", "free", "wide", "skip"};
  return std::any_of(kFirstBoxes.begin(), kFirstBoxes.end(), [&](std::string_view box) { return at(start, 4, box); });
}

struct Container {
  const char* name;
  std::function<bool(std::string_view)> begins;
};

// Signatures with zero bytes carry an explicit length: built from a plain literal, "\0\0\1\xBA"
// would end at its first zero, and the resulting empty view would match every file.
const std::array<Container, 15> kContainers = {{
    {"ASF", [](std::string_view s) { return at(s, 0, std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8)); }},
    {"AVI", [](std::string_view s) { return riffOf(s, "AVI "); }},
    {"WAV", [](std::string_view s) { return riffOf(s, "WAVE"); }},
    {"RIFF MIDI", [](std::string_view s) { return riffOf(s, "RMID"); }},
    {"AIFF", [](std::string_view s) { return at(s, 0, "FORM") && (at(s, 8, "AIFF") || at(s, 8, "AIFC")); }},
    {"Matroska", [](std::string_view s) { return at(s, 0, "\x1A\x45\xDF\xA3"); }},
    {"MP4", isoMedia},
    {"MPEG-PS", [](std::string_view s) { return at(s, 0, std::string_view("\0\0\1\xBA", 4)); }},
    {"MPEG video", [](std::string_view s) { return at(s, 0, std::string_view("\0\0\1\xB3", 4)); }},
    {"MPEG-TS", transportStream},
    {"Ogg", [](std::string_view s) { return at(s, 0, "OggS"); }},
    {"FLAC", [](std::string_view s) { return at(s, 0, "fLaC"); }},
    {"MP3 or AAC", [](std::string_view s) { return at(s, 0, "ID3") || audioFrame(s); }},
    {"FLV", [](std::string_view s) { return at(s, 0, "FLV"); }},
    {"MIDI", [](std::string_view s) { return at(s, 0, "MThd"); }},
}};

}  // namespace

bool InPlayableContainer(std::string_view start) {
  return std::any_of(kContainers.begin(), kContainers.end(), [&](const Container& c) { return c.begins(start); });
}

}  // namespace lumagrove::lumapack
