#include "app/transitions.h"

#include "app/veldrane.h"
#include "base/clock.h"
#include "base/platform.h"
#include "render/transitions.h"

// A termination request ends a wipe or a flash at the next frame, so the run
// leaves as quickly as from the loops.
static bool running() { return !platform_termination_requested(); }

static void wipe_step(Veldrane& v, int off) {
    v.timing.frame_start = seconds_clock();
    redraw_screen(v);
    draw_wipe_stripes(v.fb, off, v.input.active_skin);
    present(v);
    platform_sleep_ms(1);
    v.timing.anim_clock += (seconds_clock() - v.timing.frame_start) * 250.0;
}

void wipe_out(Veldrane& v) {
    for (int off = 0; off < 747 && running(); off += 10) wipe_step(v, off);
}

void wipe_in(Veldrane& v) {
    for (int off = 747; off > 0 && running(); off -= 10) wipe_step(v, off);
}

// Half a second of bands `height` rows high in random colours; the end is
// tested before each frame only.
static void flash(Veldrane& v, int height) {
    const double end = seconds_clock() + 0.5;
    while (seconds_clock() < end && running()) {
        draw_flash(v.fb, v.random, height);
        present(v);
        platform_sleep_ms(1);
    }
}

void flash_bands(Veldrane& v) { flash(v, 10); }
void flash_lines(Veldrane& v) { flash(v, 2); }
