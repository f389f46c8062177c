#pragma once
// The program as its hosts drive it. The host owns the loop: it creates the
// program once, then for every frame pumps its window's events, steps the
// program, presents the frame the step leaves and waits the pause it asks
// for, until a step says the run has ended:
//
//   Veldrane* v = veldrane_create();
//   for (;;) {
//       (the host records mouse, button, wheel and keys)
//       const StepResult r = veldrane_step(*v);
//       if (r.frame) display_present(r.frame, r.kept_rows);
//       if (r.ended) return r.exit_code;
//       (wait r.pause_ms of the clock)
//   }
//
// A step runs what the program does between two presents: the end of the
// frame last shown (mouse sampling, clock readings), then the next frame up
// to its present. Input is read through the seam (platform.h) where the frame
// reads it, so the values must stay fixed during a step.
#include <cstdint>

struct Veldrane;

struct StepResult {
    const uint32_t* frame = nullptr;     // 800 x 600 pixels to present, or null: nothing to show this step
    const uint8_t* kept_rows = nullptr;  // null, or 1 per row that is as in the frame presented before
    int pause_ms = 0;                    // the wait after the present (or alone), before the next step
    bool ended = false;                  // the run is over: nothing more to step
    int exit_code = 0;                   // 0 at the normal end, -1 when the display could not be opened
};

// The whole state, allocated once; freed by veldrane_destroy after the end,
// once platform_finish_work has returned (a run without a display ends
// before the start-up work does; a host may instead end the process at once).
Veldrane* veldrane_create();
void veldrane_destroy(Veldrane* v);
StepResult veldrane_step(Veldrane& v);
// The SID tune playing while the intro runs (1..12), else 0: a host without
// F keys (a touch screen) offers the next and the previous one as F1..F12.
int veldrane_intro_tune(const Veldrane& v);
// The skin the reader shows (1 Grunge, any other value Carbon): a host with
// one button for the skins (a joypad) offers the other one.
int veldrane_active_skin(const Veldrane& v);
