#!/bin/sh
# Installs what is missing, checks the C++ files' formatting, builds
# everything and runs every test: the Release build's tests, a second issue's
# build, fact-check and run, every test again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the SDL audio
# thread's tests and the tune and song storms under ThreadSanitizer.
# JOBS sets the parallel build and test jobs (default: every core).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/setup.sh
./scripts/check-format.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Tests never need a screen or a sound card: SDL's dummy drivers stand in.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The unit tests once more, all in one process in their order, so a test that
# passes only on its own (state left by another test) shows.
./build/tests/veldrane_tests --gtest_brief=1

# A second issue from its own folder (tests/fixtures/issue42): the program
# builds from it, its pages pass their fact-check against its own world, and
# its run reaches the reader on its own editorial.
cmake -S . -B build-issue42 -DCMAKE_BUILD_TYPE=Release -DVELDRANE_ISSUE=tests/fixtures/issue42 -DVELDRANE_BENCH=OFF
cmake --build build-issue42 -j "$jobs"
ctest --test-dir build-issue42 --output-on-failure -j "$jobs"

# Memory and undefined-behaviour faults: the first report fails the test. The
# real binary's fault runs (timed, through SDL) run in the Release tree only.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRANE_ASAN=ON -DVELDRANE_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE fault_run

# The players filled from SDL's audio thread, checked for data races, also
# while the whole program switches tunes and songs as fast as it is asked to.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRANE_TSAN=ON -DVELDRANE_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target sdl_host_tests veldrane_storm
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R 'SdlAudio|^Storm'
