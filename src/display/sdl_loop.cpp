// The SDL host owns the loop: events, step, present, pause. The present waits
// for the frame's turn at 60 frames a second; the pause is the program's own
// (1 ms after an intro or reader frame, 150 ms and 10 ms between phases).
#include "base/platform.h"
#include "base/program.h"
#include "display/sdl_host.h"

int run_on_sdl_host(Veldrane& v) {
    for (;;) {
        const StepResult r = veldrane_step(v, sdl_frame_input());
        if (r.frame) display_present(r.frame, r.kept_rows);
        if (r.ended) return r.exit_code;
        if (r.pause_ms > 0) sdl_pause_ms(r.pause_ms);
    }
}
