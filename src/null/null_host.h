#pragma once
// The null host: the program with no window, no sound and no input, on a
// clock that advances a fixed 1/60 s per present and by each pause. It runs
// headless anywhere (the screenshots and the benchmarks build on it), and it
// is the template a new host starts from: null_host.cpp implements the seam
// (src/base/platform.h), null_loop.cpp owns the loop, null_main.cpp is the
// program's entry.
#include "base/program.h"

struct Veldrane;

// Steps the program as every host does (step, present, pause) until its run
// ends; after `max_presents` frames the host asks it to end, as a
// termination signal would. The run's exit code.
int run_on_null_host(Veldrane& v, long max_presents);

// Frames presented so far, and the clock in seconds (it starts at 0).
long null_presented_frames();
double null_clock();
// Pauses the host's loop: the clock goes on by `ms`, and nothing waits.
void null_pause_ms(int ms);
// From now on platform_termination_requested answers true.
void null_request_termination();
// Start-up work runs at once (the default), or on a thread of its own as the
// SDL host runs it (the start-up benchmark compares the two).
void null_work_on_thread(bool on_thread);
