// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sound files decoded into samples, for a show rendered offline: any
// file FFmpeg reads, MIDI melodies through the synthesizer and the sound
// font the show plays them with.
#pragma once

#include <string>
#include <vector>

namespace lumagrove {

// Interleaved stereo samples (left, right, left, ...) at `sampleRate`.
using StereoSamples = std::vector<float>;

// The longest a melody is synthesized: one that never ends (a player
// looping on its own) is cut here, as long sounds from other files are.
inline constexpr double kLongestMelodySeconds = 15 * 60;

// The sound of `path`; MIDI files (by extension) are synthesized, up to
// `longestSeconds` (what the caller needs; kLongestMelodySeconds at most).
// Throws MediaError when there is no sound that can be decoded.
StereoSamples DecodeSoundFile(const std::string& path, int sampleRate,
                              double longestSeconds = kLongestMelodySeconds);

// The first sound stream of a media file through FFmpeg (a video's sound
// too). Throws MediaError when the file cannot be read or has no sound.
StereoSamples DecodeSoundStream(const std::string& path, int sampleRate);

// A MIDI file synthesized from its start to its end or to `longestSeconds`
// (kLongestMelodySeconds at most), whichever comes first. Throws MediaError
// when the file is no MIDI file, is past the bounds a melody must stay
// within, or there is no sound font.
StereoSamples SynthesizeMidiFile(const std::string& path, int sampleRate,
                                 double longestSeconds = kLongestMelodySeconds);

}  // namespace lumagrove
