#include "libretro/libretro_host.h"

#include <algorithm>
#include <cstring>

#include "base/platform.h"

LibretroCallbacks frontend;

namespace {

constexpr int MAX_STREAMS = 4;
constexpr int MAX_RUN_FRAMES = static_cast<int>(RUN_RATE * MAX_RUN_USEC / 1000000) + 1;

struct HostStream {
    bool open = false;
    bool paused = true;
    int channels = 0;
    AudioFill fill = nullptr;
    void* source = nullptr;
    int64_t produced = 0;  // frames taken from the source since it opened
};

struct Host {
    RunClock clock;
    CoreInput input;
    bool open = false;
    bool presented = false;  // a frame went to the frontend since the start
    bool can_dupe = false;   // the frontend repeats its last frame for a null one
    const uint32_t* last_frame = nullptr;
    HostStream streams[MAX_STREAMS + 1];  // by id; slot 0 unused
    int16_t mix[MAX_RUN_FRAMES * 2] = {};
    int16_t scratch[MAX_RUN_FRAMES * 2] = {};
};

Host host;

HostStream* stream_of(int id) {
    return id >= 1 && id <= MAX_STREAMS && host.streams[id].open ? &host.streams[id] : nullptr;
}

bool all_kept(const uint8_t* kept_rows) {
    if (kept_rows == nullptr) return false;
    for (int y = 0; y < CORE_HEIGHT; ++y)
        if (!kept_rows[y]) return false;
    return true;
}

void add_stream(HostStream& s, int frames) {
    s.fill(s.source, host.scratch, frames);
    s.produced += frames;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const int sample = host.scratch[i * s.channels + (s.channels == 2 ? c : 0)];
            int16_t& out = host.mix[i * 2 + c];
            out = static_cast<int16_t>(std::clamp(out + sample, -32768, 32767));
        }
    }
}

void send(int frames) {
    for (int done = 0; done < frames;) {
        const std::size_t taken = frontend.audio_batch(host.mix + done * 2, static_cast<std::size_t>(frames - done));
        if (taken == 0) break;  // a frontend that takes no more: the rest is dropped
        done += static_cast<int>(taken);
    }
}

}  // namespace

void host_reset(double start_seconds, bool frame_time, bool can_dupe) {
    host.clock = RunClock{};
    host.clock.start = start_seconds;
    host.clock.frame_time = frame_time;
    host.input = CoreInput{};
    host.open = false;
    host.presented = false;
    host.last_frame = nullptr;
    host.can_dupe = can_dupe;
    for (HostStream& s : host.streams) s = HostStream{};
}

RunClock& host_clock() { return host.clock; }
CoreInput& host_input() { return host.input; }
bool host_display_open() { return host.open; }

void host_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    if (host.presented && all_kept(kept_rows)) return host_present_duplicate();
    frontend.video(pixels, CORE_WIDTH, CORE_HEIGHT, CORE_WIDTH * sizeof(uint32_t));
    host.presented = true;
    host.last_frame = pixels;
}

void host_present_duplicate() {
    // A frontend that cannot repeat a frame gets the last one again; before
    // the first there is none, and it gets nothing new to show either way.
    if (host.last_frame != nullptr && !host.can_dupe)
        frontend.video(host.last_frame, CORE_WIDTH, CORE_HEIGHT, CORE_WIDTH * sizeof(uint32_t));
    else frontend.video(nullptr, CORE_WIDTH, CORE_HEIGHT, CORE_WIDTH * sizeof(uint32_t));
}

void host_send_audio(int frames) {
    frames = std::clamp(frames, 0, MAX_RUN_FRAMES);
    std::fill(host.mix, host.mix + frames * 2, int16_t{0});
    for (HostStream& s : host.streams)
        if (s.open && !s.paused) add_stream(s, frames);
    send(frames);
}

void host_send_silence(int frames) {
    frames = std::clamp(frames, 0, MAX_RUN_FRAMES);
    std::fill(host.mix, host.mix + frames * 2, int16_t{0});
    send(frames);
}

// --- The seam -------------------------------------------------------------

double platform_seconds() { return run_clock_seconds(host.clock); }

// A core has no signals to take: the frontend ends it through retro_unload_game.
bool platform_termination_requested() { return false; }
void platform_hide_pointer() {}

// The core's first step already runs beside the frontend's thread: the work
// is done there at once.
void platform_begin_work(void (*work)(void* arg), void* arg) { work(arg); }
void platform_finish_work() {}

void platform_message_box(const char* caption, const char* text) {
    retro_log_callback log{};
    if (frontend.environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) && log.log)
        log.log(RETRO_LOG_ERROR, "VELDRANE %s: %s\n", caption, text);
}

void display_set_close_exits(int) {}
void display_configure(int, const char*, int, int) {}
int display_open(const char*, int, int) {
    host.open = true;
    return 1;
}
int display_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    host_present(pixels, kept_rows);
    return 1;
}
void display_close() { host.open = false; }

int audio_open(int rate, int channels, AudioFill fill, void* source) {
    if (rate != RUN_RATE || channels < 1 || channels > 2 || fill == nullptr) return 0;
    for (int id = 1; id <= MAX_STREAMS; ++id) {
        if (host.streams[id].open) continue;
        host.streams[id] = {true, true, channels, fill, source, 0};
        return id;
    }
    return 0;
}

void audio_pause(int id, int paused) {
    if (HostStream* s = stream_of(id)) s->paused = paused != 0;
}

// What the frontend holds is all the core knows of: the frames handed out,
// at most its latency.
int audio_pending_frames(int id) {
    const HostStream* s = stream_of(id);
    return s ? static_cast<int>(std::min<int64_t>(s->produced, FRONTEND_LATENCY_FRAMES)) : 0;
}

void audio_close(int id) {
    if (HostStream* s = stream_of(id)) *s = HostStream{};
}
