// The null host's side of the seam: a display that takes every frame and
// shows none; audio streams pulled as the clock runs, their sound dropped
// (a device that plays at once: the players move on, and with them the note
// bars that follow the heard position); no keys; a termination request only
// when the loop asks for one; start-up work run at once unless asked for on
// a thread. A new host replaces these bodies one by one.
#include "base/platform.h"
#include "null/null_host.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double PRESENT_SECONDS = 1.0 / 60.0;  // each present stands for one frame at 60 a second

// A stream as a device with no buffer plays it: what is pulled is heard.
struct NullStream {
    AudioFill fill = nullptr;
    void* source = nullptr;
    int rate = 0;  // frames a second
    bool open = false;
    bool paused = true;            // streams open paused
    double played_seconds = 0.0;   // of the clock while playing
    long long pulled = 0;          // frames
    std::vector<int16_t> scratch;  // a tenth of a second, made at open
};

struct NullMachine {
    double clock = 0.0;  // seconds
    long presented = 0;
    std::vector<NullStream> streams;  // index = id - 1
    bool termination = false;
    bool work_on_thread = false;
    std::thread work;
    ~NullMachine() {
        if (work.joinable()) work.join();  // a run that ended before its start-up work did
    }
} machine;

// The clock goes on by `seconds`, and every playing stream is pulled up to it.
void advance(double seconds) {
    machine.clock += seconds;
    for (NullStream& s : machine.streams) {
        if (!s.open || s.paused) continue;
        s.played_seconds += seconds;
        const auto due = static_cast<long long>(s.played_seconds * s.rate);
        while (s.pulled < due) {
            const long long frames = std::min<long long>(due - s.pulled, s.rate / 10);
            s.fill(s.source, s.scratch.data(), static_cast<int>(frames));
            s.pulled += frames;
        }
    }
}

NullStream* stream_of(int id) {
    const bool known = id >= 1 && id <= static_cast<int>(machine.streams.size());
    return known ? &machine.streams[static_cast<std::size_t>(id - 1)] : nullptr;
}

}  // namespace

long null_presented_frames() { return machine.presented; }
double null_clock() { return machine.clock; }
void null_pause_ms(int ms) { advance(ms / 1000.0); }
void null_request_termination() { machine.termination = true; }

double platform_seconds() { return machine.clock; }
bool platform_termination_requested() { return machine.termination; }
void platform_hide_pointer() {}
void null_work_on_thread(bool on_thread) { machine.work_on_thread = on_thread; }

void platform_begin_work(void (*work)(void* arg), void* arg) {
    platform_finish_work();
    if (machine.work_on_thread) machine.work = std::thread(work, arg);
    else work(arg);
}
void platform_finish_work() {
    if (machine.work.joinable()) machine.work.join();
}
// No box to show: the message goes to standard error.
void platform_message_box(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }

void display_set_close_exits(int) {}
void display_configure(int, const char*, int, int) {}
int display_open(const char*, int, int) { return 1; }
int display_present(const uint32_t*, const uint8_t*) {
    ++machine.presented;
    advance(PRESENT_SECONDS);
    return 1;
}
void display_close() {}

int audio_open(int rate, int channels, AudioFill fill, void* source) {
    NullStream s;
    s.fill = fill;
    s.source = source;
    s.rate = rate;
    s.open = true;
    s.scratch.resize(static_cast<std::size_t>(rate / 10 * channels));
    machine.streams.push_back(std::move(s));
    return static_cast<int>(machine.streams.size());
}
void audio_pause(int stream, int paused) {
    if (NullStream* s = stream_of(stream)) s->paused = paused != 0;
}
int audio_pending_frames(int) { return 0; }  // nothing held: what is pulled is heard
// Once this returns the fill is never called again: the pulls run on this thread.
void audio_close(int stream) {
    if (NullStream* s = stream_of(stream)) {
        s->open = false;
        s->scratch = {};
    }
}
