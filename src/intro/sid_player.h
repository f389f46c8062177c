#pragma once
// The SID replay: a C64 emulation that plays one PSID image from memory into
// an audio stream at 44100 Hz mono 16-bit, refilled on a thread of its own.
#include <cstdint>

struct SidPlayer {
    int open = 0;  // stand-in until the libsidplayfp replay lands
};

// Resets the emulation, loads the image, starts its song `subtune` and opens
// the output paused with the first 0.32 s rendered.
void sid_play(SidPlayer& player, const uint8_t* image, int32_t size, uint8_t subtune);
// Lets a paused output play.
void sid_resume(SidPlayer& player);
// Stops the sound at once; when it returns no render runs and none will start.
void sid_stop(SidPlayer& player);
