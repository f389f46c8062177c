// What one retro_run costs, through the tests' small frontend
// (tests/libretro/frontend.h): the median and the slowest of `runs` runs in
// the intro and in the reader (after START), in milliseconds of wall time.
//
//   veldrane_libretro_runs [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frontend.h"

namespace {

void report(const char* phase, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-7s median %.3f ms, 90th %.3f ms, slowest %.3f ms over %zu runs\n", phase, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.back(), ms.size());
}

std::vector<double> runs_of(Frontend& f, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) ms.push_back(frontend_run(f) * 1e3);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1200;
    Frontend f;
    if (!frontend_open(f, VELDRANE_LIBRETRO_CORE) || !frontend_load(f) || !frontend_run_until_first_frame(f, 10.0))
        return 1;
    runs_of(f, 200);  // the opening: black, the flashes
    report("intro", runs_of(f, runs));
    f.pad[RETRO_DEVICE_ID_JOYPAD_START] = true;
    runs_of(f, 2);
    f.pad[RETRO_DEVICE_ID_JOYPAD_START] = false;
    runs_of(f, 400);  // the closing flashes
    const std::size_t before = f.frame_hashes.size();
    report("reader", runs_of(f, runs));
    std::printf("        %zu frames, the rest duplicates\n", f.frame_hashes.size() - before);
    f.core.unload_game();
    frontend_close(f);
    return 0;
}
