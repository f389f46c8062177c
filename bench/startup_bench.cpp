// What the program does before its display opens, timed in a fresh program
// each time, since the SID emulation builds its chip tables once per process
// (and a forked one would inherit them from the benchmarks before): the whole
// start-up with that set-up done at once (0) or beside it on a thread of its
// own (1), as the SDL host runs it. Compare with BM_FrameCopy, one frame's
// copy of the picture.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/veldrane.h"
#include "null/null_host.h"

extern char** environ;

namespace {

constexpr const char* CHILD = "VELDRANE_BENCH_FIRST_START_UP";

// The seconds this program's first start_up takes to return.
double first_start_up(bool beside) {
    null_work_on_thread(beside);
    const auto start = std::chrono::steady_clock::now();
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs this benchmark program again with CHILD set; it prints the seconds.
double first_start_up_in_a_new_program(bool beside) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const std::string setting = std::string(CHILD) + "=" + (beside ? "1" : "0");
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), nullptr};
    std::vector<char*> env{const_cast<char*>(setting.c_str())};
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.push_back(nullptr);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    char text[64] = {};
    const ssize_t got = spawned ? read(channel[0], text, sizeof text - 1) : -1;
    close(channel[0]);
    if (spawned) waitpid(child, nullptr, 0);
    return got > 0 ? std::strtod(text, nullptr) : -1;
}

void BM_StartUpBeforeTheDisplay(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = first_start_up_in_a_new_program(state.range(0) != 0);
        if (seconds < 0) return state.SkipWithError("the new program did not report");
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

// Google Benchmark's main, or, in the programs the benchmark above starts,
// one start-up and its time.
int main(int argc, char** argv) {
    if (const char* beside = std::getenv(CHILD)) {
        std::printf("%.9f\n", first_start_up(beside[0] == '1'));
        std::fflush(stdout);
        _exit(0);  // the set-up thread ends with the program
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
