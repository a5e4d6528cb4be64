// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI melody synthesized offline, as fast as the synthesizer goes, with
// the sound font and settings the show's MIDI player uses.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/media_player.h"
#include "platform/midi/midi_player.h"
#include "platform/midi/synth_setup.h"
#include "platform/sound_file.h"

namespace lumagrove {
namespace {

constexpr int kBlockFrames = 1024;

// The samples of `seconds` (kLongestMelodySeconds at most) of stereo.
std::size_t samplesOf(double seconds, int sampleRate) {
  const double wanted = std::clamp(seconds, 0.0, kLongestMelodySeconds);
  return 2 * static_cast<std::size_t>(std::ceil(wanted * sampleRate));
}

}  // namespace

StereoSamples SynthesizeMidiFile(const std::string& path, int sampleRate, double longestSeconds) {
  RequireMidiFile(path);
  const Synthesizer synthesizer(sampleRate);
  fluid_synth_t* synth = synthesizer.synth();
  const Melody melody(synthesizer, path);  // declared after the synthesizer: freed before it
  StereoSamples samples;
  const std::size_t longest = samplesOf(longestSeconds, sampleRate);
  MelodyEnd end;
  while (!end.reached(melody.player(), synth, static_cast<double>(samples.size() / 2) / sampleRate) &&
         samples.size() < longest) {
    const std::size_t at = samples.size();
    samples.resize(at + 2 * kBlockFrames);
    float* block = samples.data() + at;
    fluid_synth_write_float(synth, kBlockFrames, block, 0, 2, block, 1, 2);
    LimitPeaks(block, 2 * kBlockFrames);
  }
  samples.resize(std::min(samples.size(), longest));
  return samples;
}

}  // namespace lumagrove
