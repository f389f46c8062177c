#!/bin/sh
# Renders every intro tune for its first pass (90 s) and prints its level:
# sox statistics of the sidplayfp command-line player's output, then the
# level and the longest silence in libsidplayfp as veldrane_sidrender sees it.
#   tools/music/sid/measure_levels.sh BUILD_DIR
set -e
build=${1:?usage: measure_levels.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
sids="$here/../../../assets/music/sid"
render=$(find "$build" -name veldrane_sidrender -type f | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in "$sids"/tune*.sid; do
    name=$(basename "$f" .sid)
    sidplayfp -q -m -t90 -w"$work/$name.wav" "$f" >/dev/null 2>&1 || true
    stats=$(sox "$work/$name.wav" -n stats 2>&1 | awk '/Pk lev dB/ {pk=$4} /RMS lev dB/ {rms=$4} END {printf "peak %s dB, rms %s dB", pk, rms}')
    echo "$name  sidplayfp: $stats"
    "$render" --seconds 90 "$f" | sed 's/^.*: /          libsidplayfp: /'
done
