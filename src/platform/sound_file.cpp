// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound_file.h"

#include "platform/media_formats.h"

namespace lumagrove {

// Picks the decoder by `isMidiFile`; `longestSeconds` limits only the synthesized melody, since
// the stream decoder is not given it.
StereoSamples DecodeSoundFile(const std::string& path, int sampleRate, double longestSeconds) {
  return isMidiFile(path) ? SynthesizeMidiFile(path, sampleRate, longestSeconds) : DecodeSoundStream(path, sampleRate);
}

}  // namespace lumagrove
