// The page's loop: events, step, present, pause. display_present waits for
// the browser's next animation frame and web_pause_ms for its timer, both
// handing the page back to the browser in between.
#include "base/platform.h"
#include "base/program.h"
#include "web/web_host.h"

int main() {
    Veldrane* v = veldrane_create();
    for (;;) {
        web_handle_events();
        const StepResult r = veldrane_step(*v);
        if (r.frame) display_present(r.frame, r.kept_rows);
        if (r.ended) {
            veldrane_destroy(v);
            return r.exit_code;
        }
        if (r.pause_ms > 0) web_pause_ms(r.pause_ms);
    }
}
