// SPDX-License-Identifier: GPL-3.0-or-later
// The level of sound files as the show plays them: the loudness (RMS, in
// dBFS) and the peak of each file, MIDI files synthesized with the show's
// sound font and gain, the others decoded by FFmpeg. Prints one line per
// file and, when both kinds are given, the median MIDI level against the
// median of the others.
// usage: sound_level FILE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/media_formats.h"
#include "platform/media_player.h"
#include "platform/sound_file.h"

namespace {

struct Level {
  double rmsDb;
  double peakDb;
};

double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

Level levelOf(const lumagrove::StereoSamples& samples) {
  double sum = 0, peak = 0;
  for (float s : samples) {
    sum += double(s) * s;
    peak = std::max(peak, double(std::fabs(s)));
  }
  return {decibels(std::sqrt(sum / std::max<std::size_t>(samples.size(), 1))), decibels(peak)};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> midi, others;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    try {
      const Level level = levelOf(lumagrove::DecodeSoundFile(path, 48000));
      const bool isMidi = lumagrove::isMidiFile(path);
      (isMidi ? midi : others).push_back(level.rmsDb);
      std::printf("%-60s %7.1f dBFS RMS, peak %6.1f dBFS\n", path.c_str(), level.rmsDb, level.peakDb);
    } catch (const std::exception& error) {
      std::printf("%-60s %s\n", path.c_str(), error.what());
    }
  }
  if (!midi.empty()) std::printf("MIDI: median %.1f dBFS RMS over %zu files\n", median(midi), midi.size());
  if (!others.empty()) std::printf("others: median %.1f dBFS RMS over %zu files\n", median(others), others.size());
  if (!midi.empty() && !others.empty()) {
    std::printf("MIDI - others: %+.1f dB\n", median(midi) - median(others));
  }
  return 0;
}
