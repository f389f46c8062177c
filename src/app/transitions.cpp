/*
 * Steps wipes and flashes as a small state machine: a begin function resets the Transition, and
 * transition_frame then draws one frame per call until it returns false.
 */
#include "app/transitions.h"

#include "app/veldrane.h"
#include "base/clock.h"
#include "base/platform.h"
#include "render/transitions.h"

// A termination request ends a wipe or a flash at the next frame, so the run
// leaves as quickly as from the loops.
static bool running() { return !platform_termination_requested(); }

void begin_wipe_out(Transition& t) { t = {TransitionKind::wipe_out, 0}; }
// Reaches 747, 737 and so on down to 7 are drawn; -3 then ends the wipe.
void begin_wipe_in(Transition& t) { t = {TransitionKind::wipe_in, 747}; }

void begin_flashes(Transition& t, const int* band_rows, int count) {
    t = {};
    t.flash_rows = band_rows;
    t.flash_count = count;
}

static void draw_wipe_frame(Veldrane& v, int off) {
    v.timing.frame_start = seconds_clock();
    redraw_screen(v);
    draw_wipe_stripes(v.fb, off, v.input.active_skin);
}

static bool flash_frame(Veldrane& v, Transition& t) {
    // A flash that is over hands on to the next within the same call, so no call between two
    // flashes goes without a frame. Clearing flash_started makes the next one set its own end.
    for (; t.flash_index < t.flash_count; ++t.flash_index, t.flash_started = 0) {
        if (!t.flash_started) {
            t.flash_end = seconds_clock() + 0.5;
            t.flash_started = 1;
        }
        if (seconds_clock() < t.flash_end && running()) {
            draw_flash(v.fb, v.random, t.flash_rows[t.flash_index]);
            return true;
        }
    }
    return false;
}

bool transition_frame(Veldrane& v, Transition& t) {
    switch (t.kind) {
    case TransitionKind::wipe_out:
        if (t.off >= 747 || !running()) return false;
        draw_wipe_frame(v, t.off);
        t.off += 10;
        return true;
    case TransitionKind::wipe_in:
        if (t.off <= 0 || !running()) return false;
        draw_wipe_frame(v, t.off);
        t.off -= 10;
        return true;
    case TransitionKind::flashes: return flash_frame(v, t);
    }
    return false;
}

void end_transition_frame(Veldrane& v, const Transition& t) {
    // Flashes never set frame_start, so counting them would add a stale span. A wipe frame of 0.02
    // s adds 5 units.
    if (t.kind != TransitionKind::flashes) v.timing.anim_clock += (seconds_clock() - v.timing.frame_start) * 250.0;
}
