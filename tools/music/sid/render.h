#pragma once
// Renders a PSID file with libsidplayfp (reSIDfp, 6581, PAL, 44100 Hz mono)
// and measures what came out. Used by veldrane_sidrender and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sid {
constexpr int RENDER_RATE = 44100;  // samples per second

// song is 1-based. Throws std::runtime_error if the engine refuses the file.
std::vector<int16_t> render_psid(const std::vector<uint8_t>& psid, double seconds, int song = 1);

struct SoundLevel {
    double peak_db = -200;       // dBFS of the largest sample
    double rms_db = -200;        // dBFS over the whole render
    int clipped = 0;             // samples at full scale
    double longest_silence = 0;  // seconds, after the first half second
};

// Silence: 50 ms windows whose RMS stays below -60 dBFS.
SoundLevel measure_level(const std::vector<int16_t>& samples);

// The bytes of a mono 16-bit WAV file of the samples.
std::string wav_bytes(const std::vector<int16_t>& samples);

}  // namespace sid
