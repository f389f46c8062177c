// veldrane_null [FRAMES]: the program run headless on the null host for
// FRAMES presented frames (600, ten seconds of its clock, when not given),
// then ended as a termination signal ends it: through the normal shutdown,
// exit code 0. Prints what it presented.
#include <cstdio>
#include <cstdlib>

#include "null/null_host.h"

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
    if (argc > 2 || frames <= 0) {
        std::fprintf(stderr, "usage: veldrane_null [FRAMES]\n");
        return 2;
    }
    Veldrane* v = veldrane_create();
    const int code = run_on_null_host(*v, frames);
    veldrane_destroy(v);
    std::printf("%ld frames presented in %.2f s of the null host's clock, exit code %d\n", null_presented_frames(),
                null_clock(), code);
    return code;
}
