// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one random generator, seeded once at start.
#pragma once

#include <cstdint>

namespace lumagrove {

// Seeds from the clock and the process; tests may give a seed of their own.
// After RandomizeReproducibly, a seeding from the clock takes its seed from
// the generator itself instead, so that the whole run repeats.
void Randomize();
void Randomize(uint64_t seed);

// Seeds with `seed` for a run that must come out the same every time (a
// render with a seed given). Randomize(seed) leaves this mode.
void RandomizeReproducibly(uint64_t seed);

// A uniform integer 0 .. n - 1; 0 for n <= 0.
int Random(int n);

}  // namespace lumagrove
