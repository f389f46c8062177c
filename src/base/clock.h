#pragma once
// The seconds clock and the shared pseudo-random sequence.
#include <cstdint>

double seconds_clock();

// The classic C-runtime generator: the same sequence from the same start on
// every run and every platform, so the star field and first flashes repeat.
struct Random {
    uint32_t state = 1;
};
// k / 32768 for a 15-bit k: a value in [0, 1).
double random_unit(Random& random);
// Reseeds from the integer part of t and discards one value.
void seed_random(Random& random, double t);
