// Whole sound files decoded into samples, for a show rendered offline: any
// file FFmpeg reads, MIDI melodies through the synthesizer and the sound
// font the show plays them with.
#pragma once

#include <string>
#include <vector>

namespace lumagrove {

// Interleaved stereo samples (left, right, left, ...) at `sampleRate`.
using StereoSamples = std::vector<float>;

// The sound of `path`; MIDI files (by extension) are synthesized. Throws
// MediaError when there is no sound that can be decoded.
StereoSamples DecodeSoundFile(const std::string& path, int sampleRate);

// The first sound stream of a media file through FFmpeg (a video's sound
// too). Throws MediaError when the file cannot be read or has no sound.
StereoSamples DecodeSoundStream(const std::string& path, int sampleRate);

// A MIDI file synthesized from start to end. Throws MediaError when the file
// is no MIDI file or there is no sound font.
StereoSamples SynthesizeMidiFile(const std::string& path, int sampleRate);

}  // namespace lumagrove
