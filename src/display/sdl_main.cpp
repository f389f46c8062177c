#include "base/program.h"
#include "display/sdl_host.h"

int main() {
    Veldrane* v = veldrane_create();
    const int code = run_on_sdl_host(*v);
    veldrane_destroy(v);
    return code;
}
