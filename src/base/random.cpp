// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/random.h"

#include <unistd.h>

#include <chrono>
#include <random>

namespace lumagrove {
namespace {

// Random and the seeding functions share one engine, and a flag decides whether Randomize() seeds
// from the clock or from that engine.
std::mt19937_64& generator() {
  static std::mt19937_64 engine(0x5eed);
  return engine;
}

bool& reproducible() {
  static bool fixed = false;
  return fixed;
}

}  // namespace

void Randomize() {
  if (reproducible()) {
    generator().seed(generator()());
    return;
  }
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // The process id goes into the upper half, so processes started at the same tick get different
  // seeds.
  Randomize(static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(::getpid()) << 32));
}

void Randomize(uint64_t seed) {
  reproducible() = false;
  generator().seed(seed);
}

void RandomizeReproducibly(uint64_t seed) {
  Randomize(seed);
  // Set last, because Randomize(seed) clears the flag.
  reproducible() = true;
}

int Random(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(generator());
}

}  // namespace lumagrove
