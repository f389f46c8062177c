#pragma once
// The SID replay: a C64 emulation that plays one PSID image from memory into
// an audio stream at 44100 Hz mono 16-bit, rendered whenever the host pulls
// sound. Driven by the intro's tune switch (select_tune / stop_tune) on the
// program's thread. Implemented by src/intro/sid_player.cpp, and in the page
// by the web host's sid_remote.cpp, which hands the emulation to a worker:
// the interface stands here, on the floor every host sees.
#include <cstdint>
#include <memory>

constexpr int SID_RATE = 44100;

// The emulator, its SID builder and the loaded tune, made at the first
// sid_play and kept for the run. While a stream is open only its fill
// touches them; the program's thread has them before audio_open and after
// audio_close.
struct SidEngine;
struct SidEngineDeleter {
    void operator()(SidEngine* engine) const;
};

struct SidPlayer {
    std::unique_ptr<SidEngine, SidEngineDeleter> engine;
    int stream = 0;    // audio stream id while an output is open, 0 otherwise
    int reported = 0;  // 1 once this start's output failure has been shown
};

// Start-up, on a thread beside the program's while the display opens: builds
// the emulation once (its chip tables take about half a second), so the first
// tune starts without a pause. Nothing else may touch the player meanwhile.
void sid_prepare(SidPlayer& player);
// Resets the emulation, loads the image, starts its song `subtune` and opens
// the output paused. An image that does not load leaves the player silent;
// an output that cannot be opened is reported once in an "Error" box and the
// player stays silent.
void sid_play(SidPlayer& player, const uint8_t* image, int32_t size, uint8_t subtune);
// Lets a paused output play.
void sid_resume(SidPlayer& player);
// Stops the sound at once and unloads the tune; when it returns no render
// runs and none will start.
void sid_stop(SidPlayer& player);
