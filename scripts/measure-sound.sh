#!/bin/sh
# Whether the sound holds while the machine is busy, as an ordinary user
# hears it on a desktop: the Release program at nice 10 on SDL's pulseaudio
# driver, beside `stress-ng --cpu N` at nice 0, with N the number of cores
# and twice that. PulseAudio runs as that user without root and plays into a
# null sink, whose recording is searched for gaps (runs of 5 ms or more of
# repeated frames, sound-gaps.py); PulseAudio's own count of the program's
# underruns stands beside them. One row per load and phase (intro: a SID
# tune, reader: XM tune 1), each over SECONDS, and how the threads that feed
# the device were scheduled. Each load runs in each of these sessions:
#   session     a session bus, as a desktop's programs run
#   no-session  none (a program started from a console, over ssh, by a
#               service), where SDL cannot reach RealtimeKit
#   refused     a session bus, but polkit refuses RealtimeKit's requests, so
#               nothing is granted and the ring alone carries the sound
#
#   scripts/measure-sound.sh [build-dir] [seconds] [sessions] [loads]
#
# SESSIONS defaults to all three, LOADS (stress-ng's --cpu, 0 for none) to
# "0 N 2N" for N cores. Run as root: it installs what is missing
# (pulseaudio, rtkit, stress-ng, Xvfb, xdotool), makes the user
# `veldrane-sound` and runs everything else as that user, as a desktop
# gives it: RealtimeKit on the system bus (the system bus is started for the
# run where none runs) and polkit's consent to RealtimeKit's requests, which
# a desktop gives the user of the active seat and this script gives the user
# by a rule it removes at the end. Not in the test command: it takes a few
# minutes and wants the machine's cores to itself.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
sessions=${3:-session no-session refused}
loads=${4:-0 $(nproc) $(($(nproc) * 2))}
user=veldrane-sound

if [ -n "${VELDRANE_SOUND_SESSION:-}" ]; then
  # ---- the user's side: one desktop-like session ----
  run=$(mktemp -d "/tmp/veldrane-sound.XXXXXX")
  export XDG_RUNTIME_DIR=$run HOME=$run PULSE_SERVER=unix:$run/pulse-socket
  cd "$run"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --realtime=yes --high-priority=yes \
    --log-target=file:"$run/pulse.log" --log-level=debug \
    -L "module-native-protocol-unix socket=$run/pulse-socket" \
    -L "module-null-sink sink_name=veldrane rate=44100 channels=2" &
  pulse=$!
  xvfb_scripts=$root/scripts
  . "$xvfb_scripts/xvfb.sh"
  program=""
  load=""
  stop() {
    if [ -n "$1" ]; then
      kill -TERM "$1" 2>/dev/null || true
      wait "$1" 2>/dev/null || true
    fi
  }
  finish() {
    set +e
    stop "$load"
    stop "$program"
    stop "$pulse"
    stop_xvfb
    rm -rf "$run"
  }
  trap finish EXIT INT TERM
  tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "PulseAudio did not start" >&2; exit 1; }
    sleep 0.1
  done
  start_xvfb 800x600
  export SDL_AUDIODRIVER=pulseaudio
  unset SDL_VIDEODRIVER

  underruns() { grep -c 'end of underrun' "$run/pulse.log" || true; }
  # Records the null sink for $seconds; prints the gaps and the underruns.
  record() {
    u0=$(underruns)
    timeout "$seconds" parec -d veldrane.monitor --raw --format=s16le --channels=2 --rate=44100 >"$run/sound.raw" || true
    echo "$(python3 "$root/scripts/sound-gaps.py" "$run/sound.raw") $(($(underruns) - u0))"
  }
  # How each thread that feeds the device is scheduled: class, real-time
  # priority, nice.
  feeders() {
    ps -L -o cls=,rtprio=,ni=,comm= -p "$program" | awk '/audio|SDLAudio/ {
      name = $4; for (i = 5; i <= NF; ++i) name = name " " $i
      printf "%s%s %s/%s/%s", sep, name, $1, $2, $3; sep = ", " }'
  }
  row() { # load phase gaps ms longest seconds underruns
    printf '%-12s %-6s %4s gaps %5s ms %4s ms longest in %5s s, %3s underruns\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7"
  }

  echo "The program at nice 10, the load at nice 0, $seconds s a row; gaps of 5 ms or more in the null sink's recording"
  echo "$VELDRANE_SOUND_SESSION:"
  for cpus in $loads; do
    label=idle
    [ "$cpus" -gt 0 ] && label="--cpu $cpus"
    nice -n 10 "$build/veldrane" >"$run/program.log" 2>&1 &
    program=$!
    sleep 5 # start-up, the opening flashes, the tune starts
    if [ "$cpus" -gt 0 ]; then
      stress-ng --cpu "$cpus" --quiet &
      load=$!
      sleep 2
    fi
    set -- $(record)
    row "$label" intro "$@"
    intro_threads=$(feeders)
    xdotool mousemove 400 300 click 1
    sleep 8 # the closing flashes, XM tune 1 starts
    set -- $(record)
    row "$label" reader "$@"
    echo "             threads (class/rt priority/nice): intro $intro_threads; reader $(feeders)"
    stop "$load"
    load=""
    stop "$program"
    program=""
    sleep 1
  done
  exit 0
fi

# ---- root's side: what a desktop has, then the session as the user ----
[ "$(id -u)" -eq 0 ] || { echo "measure-sound.sh: run as root (it sets up the user's session)" >&2; exit 1; }
[ -x "$build/veldrane" ] || { echo "missing $build/veldrane: build first" >&2; exit 1; }
"$root/scripts/apt-install.sh" pulseaudio pulseaudio-utils rtkit stress-ng dbus polkitd xvfb xdotool procps python3
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

bus=""
rule=/etc/polkit-1/rules.d/49-veldrane-sound.rules
cleanup() {
  rm -f "$rule"
  if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM
if ! dbus-send --system --dest=org.freedesktop.DBus --print-reply / org.freedesktop.DBus.GetId >/dev/null 2>&1; then
  mkdir -p /run/dbus
  rm -f /run/dbus/pid /run/dbus/system_bus_socket # left by a bus that was ended: none answers
  bus=$(dbus-daemon --system --fork --print-pid)
fi
for session in $sessions; do
  rm -f "$rule"
  if [ "$session" != refused ]; then
    cat >"$rule" <<EOF
polkit.addRule(function(action, subject) {
  if (action.id.indexOf("org.freedesktop.RealtimeKit1.") === 0 && subject.user === "$user")
    return polkit.Result.YES;
});
EOF
  fi
  sleep 1 # polkit takes the rule up
  case $session in
  no-session) runuser -u "$user" -- env -u DBUS_SESSION_BUS_ADDRESS VELDRANE_SOUND_SESSION="$session" \
    sh "$0" "$build" "$seconds" "" "$loads" ;;
  *) runuser -u "$user" -- env VELDRANE_SOUND_SESSION="$session" dbus-run-session -- \
    sh "$0" "$build" "$seconds" "" "$loads" ;;
  esac
done
