// The null host's side of the seam: a display that takes every frame and
// shows none, audio streams that open but are never pulled (a player stays
// at its start and nothing is heard), no keys, a termination request only when the loop asks for one, and
// start-up work run at once unless asked for on a thread. A new host replaces these bodies one by one.
#include "base/platform.h"
#include "null/null_host.h"

#include <cstdio>
#include <thread>

namespace {

constexpr double PRESENT_SECONDS = 1.0 / 60.0;  // each present stands for one frame at 60 a second

struct NullMachine {
    double clock = 0.0;  // seconds
    long presented = 0;
    int streams = 0;  // ids handed out so far
    bool termination = false;
    bool work_on_thread = false;
    std::thread work;
    ~NullMachine() {
        if (work.joinable()) work.join();  // a run that ended before its start-up work did
    }
} machine;

}  // namespace

long null_presented_frames() { return machine.presented; }
double null_clock() { return machine.clock; }
void null_pause_ms(int ms) { machine.clock += ms / 1000.0; }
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
    machine.clock += PRESENT_SECONDS;
    return 1;
}
void display_close() {}

int audio_open(int, int, AudioFill, void*) { return ++machine.streams; }
void audio_pause(int, int) {}
int audio_pending_frames(int) { return 0; }
void audio_close(int) {}
