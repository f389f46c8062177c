#pragma once
// The twelve intro tunes and the switch between them.
#include <cstdint>

#include "base/sid_player.h"

struct SidTune {
    const uint8_t* image;  // a complete PSID file, header included
    int32_t size;
    uint8_t subtune;  // 0-based song handed to the init routine
};

struct SidTunes {
    SidTune sid_tunes[13] = {};  // 1..12, the number is also the function key
};

// Start-up: the table of the twelve embedded tunes with their sizes.
void record_sid_tunes(SidTunes& tunes);
// Stops what plays; for n in 1..12 starts tune n from its beginning.
void select_tune(SidPlayer& player, const SidTunes& tunes, int n);
void stop_tune(SidPlayer& player);
