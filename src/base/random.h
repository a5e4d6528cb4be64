// The program's one random generator, seeded once at start.
#pragma once

#include <cstdint>

namespace lumagrove {

// Seeds from the clock and the process; tests may give a seed of their own.
void Randomize();
void Randomize(uint64_t seed);

// A uniform integer 0 .. n - 1; 0 for n <= 0.
int Random(int n);

}  // namespace lumagrove
