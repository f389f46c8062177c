/*
 * Works out time and sound from running totals, so reading the clock never moves it and rounding
 * errors do not build up.
 */
#include "libretro/run_clock.h"

#include <algorithm>

namespace {

// Sample frames the clock has reached, rounded to the nearest.
int64_t frames_reached(const RunClock& c) {
    if (!c.frame_time) return c.runs * (RUN_RATE / RUNS_PER_SECOND);
    return (c.usec * RUN_RATE + 500000) / 1000000;
}

}  // namespace

double run_clock_seconds(const RunClock& c) {
    const double elapsed =
        c.frame_time ? static_cast<double>(c.usec) / 1e6 : static_cast<double>(c.runs) / RUNS_PER_SECOND;
    return c.start + elapsed;
}

void run_clock_advance(RunClock& c, int64_t frame_usec) {
    ++c.runs;
    // A negative frame time counts as 0, so the clock never runs backwards.
    if (c.frame_time) c.usec += std::clamp<int64_t>(frame_usec, 0, MAX_RUN_USEC);
}

void run_clock_pause(RunClock& c, int ms) { c.pause_until = run_clock_seconds(c) + ms / 1000.0; }

bool run_clock_waiting(const RunClock& c) { return run_clock_seconds(c) < c.pause_until; }

int run_clock_take_frames(RunClock& c) {
    const int64_t reached = frames_reached(c);
    // Two runs of 16683 microseconds reach 736 and then 1471 frames, so they hand out 736 and 735.
    const int frames = static_cast<int>(reached - c.frames_out);
    c.frames_out = reached;
    return frames;
}
