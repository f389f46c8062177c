// Makes the one sample of an instrument from its recipe: looped single- or
// multi-cycle waveforms built from harmonics, and one-shot noise drums.
// Called by the XM writer; everything is computed, nothing is recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "song.h"

namespace xmt {

struct Sample {
  std::vector<std::int16_t> data;
  int loop_start = 0;   // in sample frames
  int loop_length = 0;  // in sample frames, 0 = one-shot
  int relative_note = 0;
  int finetune = 0;     // -128..127, 1/128 semitone
};

// Throws std::runtime_error for an unknown wave kind or a bad setting.
Sample synthesise(const Instrument& ins);

}  // namespace xmt
