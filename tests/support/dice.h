#pragma once
// Reproducible random choices for tests that make up their input: splitmix64,
// the same numbers from a seed on every machine and library.
#include <cstdint>

struct Dice {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool one_in(int n) { return next() % static_cast<uint64_t>(n) == 0; }
};
