#!/bin/sh
# Installs what is missing, builds everything and runs every test: the
# Release build's tests, then the SDL audio thread's tests under ThreadSanitizer.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Tests never need a screen or a sound card: SDL's dummy drivers stand in.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The players filled from SDL's audio thread, checked for data races.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRANE_TSAN=ON -DVELDRANE_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target sdl_host_tests
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R 'SdlAudio'
