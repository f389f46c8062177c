// The libretro core: the frontend owns the loop and calls retro_run once a
// frame; each run steps the program until it has one frame for the
// frontend, or waits out the pause the program asked for as a duplicate
// frame, and hands out the run's sound. The core never sleeps or blocks:
// the start-up's first step (every table, and the SID emulation's set-up,
// about half a second) runs on a thread of its own while the runs show
// nothing new and the program's clock stands.
#include <libretro.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

#include "base/platform.h"
#include "base/program.h"
#include "libretro/libretro_host.h"

namespace {

constexpr int64_t REFERENCE_FRAME_USEC = 1000000 / RUNS_PER_SECOND;

struct Core {
    Veldrane* program = nullptr;
    std::thread first_step;  // the start-up's first step, while it runs
    std::atomic<bool> first_step_done{false};
    StepResult first_result;
    bool started = false;     // the first step's result has been taken
    bool ended = false;       // the run is over: only duplicates from here
    bool frame_time = false;  // the frontend gives each run's frame time
    int64_t last_frame_usec = REFERENCE_FRAME_USEC;
    RunClock waiting;  // the runs before the first step's result: silence
};

Core core;

void RETRO_CALLCONV on_frame_time(retro_usec_t usec) { core.last_frame_usec = usec; }

// Between runs, on the frontend's thread.
void RETRO_CALLCONV on_key(bool down, unsigned keycode, uint32_t, uint16_t) {
    core_key_event(host_input(), keycode, down);
}

// The frontend's time at load, in seconds: the program seeds its random
// sequence from its clock, so the first tune differs from run to run.
double frontend_seconds() {
    retro_perf_callback perf{};
    if (frontend.environment(RETRO_ENVIRONMENT_GET_PERF_INTERFACE, &perf) && perf.get_time_usec)
        return static_cast<double>(perf.get_time_usec()) / 1e6;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void describe_input() {
    static const retro_input_descriptor descriptors[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, "Cursor up"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, "Cursor down"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Cursor left; in the intro the previous tune"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Cursor right; in the intro the next tune"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, "Left button (click, drag)"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "Escape (end the intro, leave)"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_L, "Page Up"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_R, "Page Down"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_SELECT, "The other skin"},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, "Cursor left and right"},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y, "Cursor up and down"},
        {0, 0, 0, 0, nullptr},
    };
    frontend.environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor*>(descriptors));
}

// The clock's start in the frontend's log, to the last digit: a run can be
// stepped again elsewhere from the same start.
void log_start(double start) {
    retro_log_callback log{};
    if (frontend.environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) && log.log)
        log.log(RETRO_LOG_INFO, "VELDRANE: the clock starts at %.17g s\n", start);
}

void start_run() {
    const double start = frontend_seconds();
    log_start(start);
    bool can_dupe = false;
    can_dupe = frontend.environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, &can_dupe) && can_dupe;
    host_reset(start, core.frame_time, can_dupe);
    core.program = veldrane_create();
    core.started = false;
    core.ended = false;
    core.first_step_done = false;
    core.waiting = RunClock{};
    core.waiting.frame_time = core.frame_time;
}

void end_run() {
    if (core.first_step.joinable()) core.first_step.join();
    if (core.program != nullptr) {
        // The players stop and free their streams at the run's own end; a run
        // cut short by the frontend takes them down here.
        veldrane_destroy(core.program);
        core.program = nullptr;
    }
    host_reset(0.0, core.frame_time, false);
}

ShownState shown() { return {veldrane_intro_tune(*core.program), veldrane_next_skin_key(*core.program)}; }

// The run's input, read once at its top. The skin and the tune the joypad's
// buttons follow are read only once the program is this thread's.
void poll_input(double seconds) {
    frontend.input_poll();
    core_input_poll(host_input(), frontend.input_state, seconds, core.started ? shown() : ShownState{});
}

// The step's frame, pause or end, on the program's clock. True once the run
// has what it hands to the frontend; false for a step that left nothing
// (the one that opened the display), after which the next step follows.
bool take(const StepResult& r) {
    if (r.frame) {
        display_present(r.frame, r.kept_rows);
    } else if (r.ended) {
        core.ended = true;
        frontend.environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
        host_present_duplicate();
        return true;
    } else if (r.pause_ms == 0) {
        return false;
    } else {
        host_present_duplicate();
    }
    run_clock_pause(host_clock(), r.pause_ms);
    return true;
}

void step_until_shown() {
    while (!take(veldrane_step(*core.program, core_frame_input(host_input())))) {}
}

// The first step, the start-up's tables and the SID emulation's set-up,
// runs beside the frontend from the first run on; it reads no input. Until
// it has returned, the runs are duplicates with silence and the program's
// clock stands. True while that lasts.
bool waiting_for_first_step() {
    if (core.started) return false;
    if (!core.first_step.joinable()) {
        core.first_step = std::thread([] {
            core.first_result = veldrane_step(*core.program, FrameInput{});
            core.first_step_done.store(true, std::memory_order_release);
        });
    }
    if (!core.first_step_done.load(std::memory_order_acquire)) {
        host_present_duplicate();
        run_clock_advance(core.waiting, core.last_frame_usec);
        host_send_silence(run_clock_take_frames(core.waiting));
        return true;
    }
    core.first_step.join();
    core.started = true;
    return false;
}

// One run on the program's clock: its steps (the first step's result first,
// in the run that takes it), then the clock moves on and the run's sound goes out.
void step_run(bool first) {
    RunClock& clock = host_clock();
    if (first) {
        if (!take(core.first_result)) step_until_shown();
    } else if (core.ended || run_clock_waiting(clock)) {
        host_present_duplicate();
    } else {
        step_until_shown();
    }
    run_clock_advance(clock, core.last_frame_usec);
    host_send_audio(run_clock_take_frames(clock));
    core_input_settle(host_input());  // the next batch of events begins: a tap's release lands now
}

}  // namespace

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
    frontend.environment = cb;
    bool no_game = true;
    cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { frontend.video = cb; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { frontend.audio_batch = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { frontend.input_poll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { frontend.input_state = cb; }
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_init() {}
RETRO_API void retro_deinit() { end_run(); }

RETRO_API void retro_get_system_info(retro_system_info* info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = VELDRANE_LIBRETRO_NAME;  // the name, from its cover
    info->library_version = VELDRANE_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    std::memset(info, 0, sizeof *info);
    info->geometry.base_width = info->geometry.max_width = CORE_WIDTH;
    info->geometry.base_height = info->geometry.max_height = CORE_HEIGHT;
    info->geometry.aspect_ratio = 4.0f / 3.0f;
    info->timing.fps = RUNS_PER_SECOND;
    info->timing.sample_rate = RUN_RATE;
}

RETRO_API bool retro_load_game(const retro_game_info*) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!frontend.environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) return false;
    describe_input();
    const retro_keyboard_callback keyboard{on_key};
    frontend.environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, const_cast<retro_keyboard_callback*>(&keyboard));
    const retro_frame_time_callback timing{on_frame_time, REFERENCE_FRAME_USEC};
    core.frame_time = frontend.environment(RETRO_ENVIRONMENT_SET_FRAME_TIME_CALLBACK,
                                           const_cast<retro_frame_time_callback*>(&timing));
    core.last_frame_usec = REFERENCE_FRAME_USEC;
    end_run();
    start_run();
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game() { end_run(); }

RETRO_API void retro_run() {
    poll_input(core.frame_time ? static_cast<double>(core.last_frame_usec) / 1e6 : 1.0 / RUNS_PER_SECOND);
    const bool first = !core.started;
    if (waiting_for_first_step()) return;
    step_run(first);
}

// The run starts again from its start-up, as a new load would.
RETRO_API void retro_reset() {
    end_run();
    start_run();
}

// No save states: the players' state is not the core's to save.
RETRO_API size_t retro_serialize_size() { return 0; }
RETRO_API bool retro_serialize(void*, size_t) { return false; }
RETRO_API bool retro_unserialize(const void*, size_t) { return false; }
RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }
