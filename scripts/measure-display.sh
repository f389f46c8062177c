#!/bin/sh
# The whole program's CPU under Xvfb beside two yardstick presenters, at
# 800 x 600 and 1920 x 1080, all in one run:
#   floor     the frame converted straight into SDL's window surface (at
#             1920 x 1080 enlarged to 1440 x 1080 by plain nearest neighbour)
#   renderer  the same frame through SDL's software renderer and a texture
#   intro / reader   the real program in each phase, SID or XM playing
#   scaler    the program's even scaling of one frame to its place at that
#             size (800 x 600 at 1440 x 1080: 1.8 x, edges blended), from the
#             benchmark, in plain copies of the picture it writes
# CPU is the user and system time of the whole process over a window of
# SECONDS, as a percentage of one core; the main thread's part (drawing and
# presenting) is shown beside it, the rest being the players and SDL's audio
# threads. Resident memory and the number of threads are read at the end of
# the reader window.
#
#   scripts/measure-display.sh [build-dir] [seconds]
#
# Needs a build with the benchmarks (the default). Installs Xvfb and xdotool
# when they are missing. SDL's dummy audio driver stands in for a sound card
# and still pulls the players' sound at its real rate.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
program=$build/veldrane
floor=$build/bench/veldrane_floor_presenter
for f in "$program" "$floor"; do
  [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done

"$root/scripts/apt-install.sh" xvfb xdotool

# CPU nanoseconds of process $1, ended threads included (clock ticks).
cpu_ns() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' /proc/"$1"/stat; }
now_ns() { date +%s%N; }
percent() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { printf "%.1f", (b - a) / t * 100 }'; }

main_ns() { cut -d' ' -f1 /proc/"$1"/task/"$1"/schedstat; }

# Measures process $1 for $seconds; prints "<cpu %> <main thread %>".
measure() {
  c0=$(cpu_ns "$1"); m0=$(main_ns "$1"); t0=$(now_ns)
  sleep "$seconds"
  c1=$(cpu_ns "$1"); m1=$(main_ns "$1"); t1=$(now_ns)
  echo "$(percent "$c0" "$c1" $((t1 - t0))) $(percent "$m0" "$m1" $((t1 - t0)))"
}

stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

xvfb_scripts=$root/scripts
. "$xvfb_scripts/xvfb.sh"
trap stop_xvfb EXIT INT TERM

export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

echo "CPU in % of one core over ${seconds} s windows (main thread in brackets)"
for size in 800x600 1920x1080; do
  start_xvfb "$size"

  "$floor" & p=$!; sleep 2; set -- $(measure $p); floor_cpu=$1; floor_main=$2; stop $p
  "$floor" renderer & p=$!; sleep 2; set -- $(measure $p); renderer_cpu=$1; stop $p

  "$program" & p=$!
  sleep 5  # start-up, the opening flashes, the tune starts
  set -- $(measure $p); intro_cpu=$1; intro_main=$2
  xdotool mousemove 400 300 click 1
  sleep 5  # the closing flashes, the first reader frames
  set -- $(measure $p); reader_cpu=$1; reader_main=$2
  rss=$(awk '/^VmRSS/ { printf "%d", $2 / 1024 }' /proc/$p/status)
  threads=$(ls /proc/$p/task | wc -l)
  stop $p

  ratio() { awk -v a="$1" -v b="$floor_cpu" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
  echo "$size floor $floor_cpu [$floor_main]  renderer $renderer_cpu ($(ratio "$renderer_cpu") x floor)"
  echo "$size intro $intro_cpu [$intro_main] ($(ratio "$intro_cpu") x floor, main thread $(ratio "$intro_main") x floor)"
  echo "$size reader $reader_cpu [$reader_main] ($(ratio "$reader_cpu") x floor), ${rss} MB resident, $threads threads"
  stop_xvfb
done

# The scaler alone at 1440 x 1080 beside a plain copy of its output (1 is as
# fast as writing the picture at all) and of an 800 x 600 frame.
bench=$build/bench/veldrane_bench
if [ -x "$bench" ]; then
  "$bench" --benchmark_filter='BM_EvenPicture/width:1440/rgb565:0' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {
      for (i = 1; i <= NF; ++i) if ($i ~ /_copies=/) { split($i, kv, "="); c[kv[1]] = kv[2] }
      printf "1920x1080 scaler %.2f ms a frame, %.2f x a copy of its output, %.1f x a frame copy\n",
        $2 / 1e6, c["output_copies"], c["frame_copies"] }'
fi
