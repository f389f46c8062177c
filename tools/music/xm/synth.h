// Makes the one sample of an instrument from its recipe: looped single- or
// multi-cycle waveforms built from harmonics, and one-shot noise drums.
// Called by the XM writer; everything is computed, nothing is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

namespace xmt {

struct Sample {
    std::vector<std::int16_t> data;
    int loop_start = 0;   // in sample frames
    int loop_length = 0;  // in sample frames, 0 = one-shot
    int relative_note = 0;
    int finetune = 0;  // -128..127, 1/128 semitone
};

// Throws std::runtime_error for an unknown wave kind or a bad setting; the
// parser checks both with the functions below first, where it knows the line.
Sample synthesise(const Instrument& ins);

bool is_wave(const std::string& wave);
// Why a wave setting is wrong, "" when it is fine: not a setting of that
// wave, or a value out of its range (NaN and infinity never are in range).
std::string setting_problem(const std::string& wave, const std::string& key, double value, std::string written = "");
// Why a whole recipe cannot be made, "" when it can: chord tones that do not
// fit the loop, or a sample too long or too costly to compute.
std::string recipe_problem(const Instrument& ins);

}  // namespace xmt
