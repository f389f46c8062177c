#pragma once
// The libretro host: the seam (platform.h) answered from what the frontend
// gives each run, the frames handed to its video callback and the audio
// streams mixed into its one stereo stream. Everything runs on the
// frontend's thread inside the retro_* calls, except the start-up's first
// step, which runs on a thread of the core's own while the runs wait.
#include <libretro.h>

#include <cstdint>

#include "libretro/libretro_input.h"
#include "libretro/run_clock.h"

constexpr int CORE_WIDTH = 800;
constexpr int CORE_HEIGHT = 600;
// What the frontend holds of the sound handed to it, not heard yet:
// RetroArch's audio latency, 64 ms, unless its user changed it.
constexpr int FRONTEND_LATENCY_FRAMES = RUN_RATE * 64 / 1000;

struct LibretroCallbacks {
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audio_batch = nullptr;
    retro_input_poll_t input_poll = nullptr;
    retro_input_state_t input_state = nullptr;
};

// The frontend's callbacks, set before retro_load_game and kept for the process.
extern LibretroCallbacks frontend;

// Back to a fresh host for a new run: nothing open, nothing held, the clock
// at `start_seconds`; `can_dupe` when the frontend repeats a frame for a null one.
void host_reset(double start_seconds, bool frame_time, bool can_dupe);
// The program's clock and the input it reads, for the core's loop.
RunClock& host_clock();
CoreInput& host_input();
// Hands the frame to the frontend, or a duplicate (a null frame) when every
// row is as it was. Exactly one call per run: a run without a frame calls
// host_present_duplicate.
void host_present(const uint32_t* pixels, const uint8_t* kept_rows);
void host_present_duplicate();
// The run's sound: `frames` frames of every playing stream, the SID tune's
// mono on both channels, added and clipped, through the audio batch callback.
void host_send_audio(int frames);
// Silence, while nothing plays yet.
void host_send_silence(int frames);
// Whether the display is open (the first step opens it).
bool host_display_open();
