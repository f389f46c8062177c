// The scripted host's loop, apart from the seam it implements: it steps the
// program, so it links before the program's floors, the seam after them.
#include "app/veldrane.h"
#include "base/platform.h"
#include "base/program.h"
#include "support/scripted_platform.h"
#include "support/run_steps.h"

namespace scripted {

namespace {

// One run of the libretro core's loop: the steps until one leaves a frame,
// a pause or the end, unless a pause is still being waited out; then the
// clock moves on and the run's sound plays.
StepResult run_once(Veldrane& v) {
    StepResult r;
    if (!run_waiting()) {
        do {
            r = veldrane_step(v, frame_input());
            if (r.frame) present_frame(r.frame, r.kept_rows);
        } while (!r.frame && !r.ended && r.pause_ms == 0);
        if (!r.ended) run_pause(r.pause_ms);
    }
    end_run();
    return r;
}

}  // namespace

StepResult step(Veldrane& v) {
    if (running_in_runs()) return run_once(v);
    const StepResult r = veldrane_step(v, frame_input());
    if (r.frame) present_frame(r.frame, r.kept_rows);
    if (!r.ended) pause_ms(r.pause_ms);
    return r;
}

int run(Veldrane& v) {
    for (;;) {
        const StepResult r = step(v);
        if (r.ended) return r.exit_code;
    }
}

int run() {
    Veldrane* v = veldrane_create();
    const int code = run(*v);
    veldrane_destroy(v);
    return code;
}

StepResult frame_of(Veldrane& v, Phase phase) {
    StepResult r;
    do r = step(v);
    while (!r.ended && !(r.frame && v.run.shown_by == phase));
    hand_input(v);  // what the frame does after its present reads the input that followed it
    end_shown_frame(v);
    return r;
}

void hand_input(Veldrane& v) { take_input(v.polled, frame_input()); }

void run_transition(Veldrane& v, Transition& t) {
    while (transition_frame(v, t)) {
        present_frame(v.fb.pixels);
        pause_ms(1);
        end_transition_frame(v, t);
    }
}

}  // namespace scripted
