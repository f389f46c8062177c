#!/bin/sh
# measure-sid-settings.sh [SECONDS]: the SID emulation's settings (reSIDfp or
# reSID, interpolation or resampling, reSID's fast sampling) on the twelve
# tunes, natively: each one's speed and how far its sound is from the
# replay's own (bench/web/sid_settings.cpp). 10 s of each tune by default.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-sid
mkdir -p "$out"
c++ -O2 -std=c++20 "$root/bench/web/sid_settings.cpp" -o "$out/sid_settings" $(pkg-config --cflags --libs libsidplayfp)
exec "$out/sid_settings" "${1:-10}" "$root"/assets/music/sid/tune*.sid
