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
#   scripts/measure-display.sh [build-dir] [seconds] [runs]
#
# Each size is measured RUNS times (3 unless told). The floor runs the whole
# time on an X server of its own beside the program's, and each figure is
# taken over the same seconds as the floor's beside it, so that load from
# elsewhere on the machine falls on both alike; each run's figures are shown,
# and then the median of the runs' ratios, the figure to go by.
# Needs a build with the benchmarks (the default). Installs Xvfb and xdotool
# when they are missing. SDL's dummy audio driver stands in for a sound card
# and still pulls the players' sound at its real rate.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
runs=${3:-3}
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

# Measures processes $1 and $2 over the same $seconds; prints "<cpu %> <main
# thread %>" of each, the first's first.
measure_both() {
  a0=$(cpu_ns "$1"); am0=$(main_ns "$1"); b0=$(cpu_ns "$2"); bm0=$(main_ns "$2"); t0=$(now_ns)
  sleep "$seconds"
  a1=$(cpu_ns "$1"); am1=$(main_ns "$1"); b1=$(cpu_ns "$2"); bm1=$(main_ns "$2"); t1=$(now_ns)
  t=$((t1 - t0))
  echo "$(percent "$a0" "$a1" $t) $(percent "$am0" "$am1" $t) $(percent "$b0" "$b1" $t) $(percent "$bm0" "$bm1" $t)"
}

stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

xvfb_scripts=$root/scripts
. "$xvfb_scripts/xvfb.sh"
# Two X servers of the same size, one for the yardstick and one for the
# program, so both are measured over the same seconds: whatever else the
# machine runs then weighs on both alike.
floor_xvfb=""
floor_number_file=""
stop_both_xvfb() {
  stop_xvfb
  [ -n "$floor_xvfb" ] && stop "$floor_xvfb"
  [ -n "$floor_number_file" ] && rm -f "$floor_number_file"
  floor_xvfb=""
  floor_number_file=""
}
trap stop_both_xvfb EXIT INT TERM

export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "CPU in % of one core over ${seconds} s windows (main thread in brackets), $runs runs a size;"
echo "each figure of the program is measured over the same seconds as the floor beside it"
for size in 800x600 1920x1080; do
  start_xvfb "$size"
  floor_display=$DISPLAY floor_xvfb=$xvfb_pid floor_number_file=$xvfb_number_file
  xvfb_pid="" xvfb_number_file=""
  start_xvfb "$size"
  renderer_ratios="" intro_ratios="" intro_main_ratios="" reader_ratios=""
  run=1
  while [ "$run" -le "$runs" ]; do
    "$floor" renderer & p=$!  # on the program's server, before the program runs
    DISPLAY=$floor_display "$floor" & f=$!
    sleep 2
    set -- $(measure_both $p $f); renderer_cpu=$1 floor_cpu=$3 floor_main=$4
    stop $p
    echo "$size run $run: floor $floor_cpu [$floor_main]  renderer $renderer_cpu ($(ratio "$renderer_cpu" "$floor_cpu") x floor)"
    renderer_ratios="$renderer_ratios $(ratio "$renderer_cpu" "$floor_cpu")"

    "$program" & p=$!
    sleep 5  # start-up, the opening flashes, the tune starts
    set -- $(measure_both $p $f); intro_cpu=$1 intro_main=$2 floor_cpu=$3 floor_main=$4
    echo "$size run $run: intro $intro_cpu [$intro_main] ($(ratio "$intro_cpu" "$floor_cpu") x floor $floor_cpu," \
      "main thread $(ratio "$intro_main" "$floor_main") x floor's [$floor_main])"
    intro_ratios="$intro_ratios $(ratio "$intro_cpu" "$floor_cpu")"
    intro_main_ratios="$intro_main_ratios $(ratio "$intro_main" "$floor_main")"
    xdotool mousemove 400 300 click 1
    sleep 5  # the closing flashes, the first reader frames
    set -- $(measure_both $p $f); reader_cpu=$1 floor_cpu=$3
    rss=$(awk '/^VmRSS/ { printf "%d", $2 / 1024 }' /proc/$p/status)
    threads=$(ls /proc/$p/task | wc -l)
    stop $p
    stop $f
    echo "$size run $run: reader $reader_cpu ($(ratio "$reader_cpu" "$floor_cpu") x floor $floor_cpu), ${rss} MB resident, $threads threads"
    reader_ratios="$reader_ratios $(ratio "$reader_cpu" "$floor_cpu")"
    run=$((run + 1))
  done
  stop_both_xvfb
  echo "$size median of $runs: renderer $(median $renderer_ratios) x floor, intro $(median $intro_ratios) x floor" \
    "(main thread $(median $intro_main_ratios) x floor's), reader $(median $reader_ratios) x floor"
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
