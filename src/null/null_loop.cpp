// The null host owns the loop as every host does: step with the frame's
// input (none here), present the frame, wait the pause asked for.
#include "base/platform.h"
#include "null/null_host.h"

int run_on_null_host(Veldrane& v, long max_presents) {
    const FrameInput no_input;  // no mouse, no button, no keys: a host records its events here
    for (;;) {
        if (null_presented_frames() >= max_presents) null_request_termination();
        const StepResult r = veldrane_step(v, no_input);
        if (r.frame) display_present(r.frame, r.kept_rows);
        if (r.ended) return r.exit_code;
        null_pause_ms(r.pause_ms);
    }
}
