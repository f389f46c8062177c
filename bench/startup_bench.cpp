// What the program does before its display opens, timed in a fresh process
// each time, since the SID emulation builds its chip tables once per process:
// the whole start-up with that set-up done at once (0) or beside it on a
// thread of its own (1), as the SDL host runs it. Compare with BM_FrameCopy,
// one frame's copy of the picture.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "app/veldrane.h"
#include "support/scripted_platform.h"

namespace {

// In a child process: the seconds start_up takes to return.
double first_start_up(bool beside) {
    scripted::reset();
    scripted::set_work_on_thread(beside);
    const auto start = std::chrono::steady_clock::now();
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartUpBeforeTheDisplay(benchmark::State& state) {
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) return state.SkipWithError("pipe");
        const pid_t child = fork();
        if (child == 0) {
            const double seconds = first_start_up(state.range(0) != 0);
            _exit(write(channel[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);  // the work thread ends with it
        }
        double seconds = 0;
        const bool read_back = read(channel[0], &seconds, sizeof seconds) == sizeof seconds;
        close(channel[0]);
        close(channel[1]);
        waitpid(child, nullptr, 0);
        if (!read_back) return state.SkipWithError("child");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartUpBeforeTheDisplay)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sid_setup_beside")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
