#!/bin/sh
# Records tests/golden/traces.txt anew from the Release tree (built here):
# for a change that moves pixels or sound on purpose, in a commit of its own
# that says why. A refactor never runs this.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target veldrane_tests
traces=tests/golden/traces.txt
cat >"$traces" <<'HEADER'
# Golden traces of whole scripted runs (tests/golden_traces_test.cpp): per run
# its exit code, presents, a hash of every presented frame with its kept rows,
# the milliseconds it paused, the message boxes, and per sound stream its rate
# x channels, the frames produced, a hash of every sample and the frames heard.
# Written by ./scripts/record-golden-traces.sh only.
HEADER
VELDRANE_RECORD_GOLDEN=1 ./build/tests/veldrane_tests --gtest_filter='Runs/GoldenTraces.*' --gtest_brief=1
echo "recorded $(grep -vc '^#' "$traces") runs into $traces"
