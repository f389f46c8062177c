#include "base/program.h"
#include "display/sdl_host.h"

int main() {
    Veldrane* v = veldrane_create();
    const int code = run_on_sdl_host(*v);
    // A run without a display ends at once: the SID emulation's set-up may
    // still be going on beside it, and holds nothing to save.
    if (code != 0) sdl_end_process_now(code);
    veldrane_destroy(v);
    return code;
}
