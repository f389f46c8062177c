#pragma once
// Hashes for the golden traces: a fast four-lane hash over a row of pixels
// and a sample-by-sample hash for sound, whose value does not depend on how
// the sound was cut into blocks.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace trace {

constexpr uint64_t PRIME_A = 0x9E3779B185EBCA87ull;
constexpr uint64_t PRIME_B = 0xC2B2AE3D27D4EB4Full;

inline uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= rotl(v * PRIME_B, 31) * PRIME_A;
    return rotl(h, 27) * PRIME_A + PRIME_B;
}

// words must be a multiple of 8.
inline uint64_t hash_words(const uint32_t* p, std::size_t words) {
    uint64_t lane[4] = {PRIME_A, PRIME_B, ~PRIME_A, ~PRIME_B};
    for (std::size_t i = 0; i < words; i += 8) {
        uint64_t v[4];
        std::memcpy(v, p + i, sizeof v);
        for (int k = 0; k < 4; ++k) lane[k] = rotl(lane[k] + v[k] * PRIME_B, 31) * PRIME_A;
    }
    uint64_t h = words;
    for (uint64_t l : lane) h = mix(h, l);
    return h;
}

// FNV-1a over each sample, block boundaries invisible.
struct SoundHash {
    uint64_t value = 0xCBF29CE484222325ull;
    void add(int16_t sample) {
        const auto u = static_cast<uint16_t>(sample);
        value = (value ^ (u & 0xFF)) * 0x100000001B3ull;
        value = (value ^ (u >> 8)) * 0x100000001B3ull;
    }
};

}  // namespace trace
