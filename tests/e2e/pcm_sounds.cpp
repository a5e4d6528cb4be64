// SPDX-License-Identifier: GPL-3.0-or-later
// Says what a player's raw output sounds like, in order: the tones given
// (within 3 %), other sounds and silences, each at least 0.1 s long.
// usage: pcm_sounds FILE [HZ ...]     output: "440 660 other 880"
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pcm_sounds FILE [HZ ...]\n");
    return 2;
  }
  std::vector<double> tones;
  for (int i = 2; i < argc; ++i) tones.push_back(std::atof(argv[i]));
  std::printf("%s\n", lumagrove::testing::describe(lumagrove::testing::soundings(argv[1], tones)).c_str());
  return 0;
}
