#pragma once
// The libretro core's clock rule, free of libretro so the scripted host can
// run the program on the very same rule: the frontend calls the core once a
// frame (a "run"), and the program's clock moves only from one run to the
// next, by 1/60 s or by the frame time the frontend gives. A pause the
// program asks for is waited out in whole runs; the sound each run hands out
// is the running total of frames the clock has reached, rounded, so no
// fraction of a frame is lost.
#include <cstdint>

constexpr int RUN_RATE = 44100;           // sample frames per second of the run clock
constexpr int RUNS_PER_SECOND = 60;       // the frame rate the core announces
constexpr int64_t MAX_RUN_USEC = 100000;  // a longer frame time (a stalled frontend) counts as 0.1 s

struct RunClock {
    double start = 0.0;        // seconds at the first run
    int64_t runs = 0;          // runs advanced
    int64_t usec = 0;          // frame times given, in microseconds (0 per run on the 1/60 rule)
    bool frame_time = false;   // true: the frontend gives each run's frame time
    double pause_until = 0.0;  // the program's pause: no step before this clock time
    int64_t frames_out = 0;    // sample frames handed out so far
};

// The clock at the current run, in seconds.
double run_clock_seconds(const RunClock& c);
// Moves the clock on by one run: 1/60 s, or `frame_usec` on the frame-time rule.
void run_clock_advance(RunClock& c, int64_t frame_usec);
// The program asked for a pause of `ms` from now.
void run_clock_pause(RunClock& c, int ms);
// True while the pause lasts: the run is a duplicate frame.
bool run_clock_waiting(const RunClock& c);
// The sample frames this run hands out: the clock's rounded total less what
// went out before. Counts them as out.
int run_clock_take_frames(RunClock& c);
