#!/bin/sh
# Times the real program's start, run by run: milliseconds from exec to
# display_open, to the window, to the first frame shown and to the first
# intro frame, then the medians. Usage: measure-startup.sh [build dir] [runs]
# Without DISPLAY it starts a private Xvfb; sound goes to SDL's dummy driver.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
probe=$build/bench/libveldrane_startup_probe.so
[ -x "$build/veldrane" ] && [ -f "$probe" ] || { echo "build $build first (with the benchmarks)" >&2; exit 1; }
xvfb_scripts=$root/scripts
. "$xvfb_scripts/xvfb.sh"
if [ -z "${DISPLAY:-}" ]; then
  trap stop_xvfb EXIT
  start_xvfb 1280x1024
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
log=$(mktemp)
i=0
while [ "$i" -lt "$runs" ]; do
  VELDRANE_PROBE_T0=$(date +%s%N) LD_PRELOAD=$probe timeout 20 "$build/veldrane" 2>>"$log" || true
  i=$((i + 1))
done
echo "run display_open window first_present first_intro_frame (ms after exec)"
awk '/^probe/ { v[$2] = $3 } /^probe first_intro_frame/ { n++; printf "%d %s %s %s %s\n", n, v["display_open"], v["window"], v["first_present"], v["first_intro_frame"]; delete v }' "$log" |
  tee "$log.runs"
for column in 2 3 4 5; do
  sort -n -k "$column" "$log.runs" | awk -v c="$column" '{ a[NR] = $c } END { printf "%s", (NR ? a[int((NR + 1) / 2)] : "-") }'
  printf ' '
done | awk '{ print "median " $0 }'
rm -f "$log" "$log.runs"
