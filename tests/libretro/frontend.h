#pragma once
// A small libretro frontend of the tests' own: it loads the core's shared
// library, answers its environment calls, records every video call, every
// sample frame and how long each call took, and feeds it keys, joypad
// buttons and key-callback events per run.
#include <libretro.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CoreCalls {
    void* library = nullptr;
    void (*init)() = nullptr;
    void (*deinit)() = nullptr;
    void (*set_environment)(retro_environment_t) = nullptr;
    void (*set_video_refresh)(retro_video_refresh_t) = nullptr;
    void (*set_audio_sample)(retro_audio_sample_t) = nullptr;
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
    void (*set_input_poll)(retro_input_poll_t) = nullptr;
    void (*set_input_state)(retro_input_state_t) = nullptr;
    void (*get_system_info)(retro_system_info*) = nullptr;
    void (*get_system_av_info)(retro_system_av_info*) = nullptr;
    bool (*load_game)(const retro_game_info*) = nullptr;
    void (*unload_game)() = nullptr;
    void (*run)() = nullptr;
    void (*reset)() = nullptr;
    size_t (*serialize_size)() = nullptr;
};

struct Frontend {
    CoreCalls core;
    bool give_frame_time = false;     // answer the frame-time callback's request
    int64_t frame_usec = 16667;       // each run's frame time when given
    int64_t start_usec = 1000000000;  // the perf interface's time at load: 1000 s

    // What the core handed over.
    int video_calls = 0;
    std::vector<uint64_t> frame_hashes;  // of each frame that was not a duplicate
    long long audio_frames = 0;
    std::vector<int16_t> audio;  // interleaved stereo, every frame
    int shutdowns = 0;
    int descriptors = 0;
    retro_keyboard_event_t keyboard = nullptr;
    retro_frame_time_callback frame_time{};

    // What the core reads: held keys and joypad buttons.
    std::map<unsigned, bool> keys;
    std::map<unsigned, bool> pad;
};

// Loads the library at `path` and makes `f` the frontend its callbacks reach.
bool frontend_open(Frontend& f, const std::string& path);
void frontend_close(Frontend& f);
// retro_load_game(NULL): content-less.
bool frontend_load(Frontend& f);
// One retro_run (the frame-time callback first, when the core asked for it);
// its wall time in seconds.
double frontend_run(Frontend& f);
// Runs, a millisecond apart, until the core has handed a frame (the
// start-up's first step runs beside the runs); false after `seconds`.
bool frontend_run_until_first_frame(Frontend& f, double seconds);
