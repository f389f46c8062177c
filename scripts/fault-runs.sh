#!/bin/bash
# Fault runs of the real program: no display, no sound, a sound file that
# cannot be written, the focus lost and regained, close requests, and SIGTERM
# and SIGINT in each phase, each of which must end it with status 0 within
# half a second.
#
#   scripts/fault-runs.sh [--display] BINARY [CHECK...]
#
# Without --display the checks that need no display server run, on SDL's
# dummy screen with its disk audio driver or none (the test command runs them
# one by one). With --display the checks that need a window and input run
# too, on an Xvfb server driven by xdotool, both installed when missing. With
# no CHECK every check of the set runs. One line per check; the status is 1
# when any failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)

with_display=0
if [ "${1:-}" = "--display" ]; then
  with_display=1
  shift
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
close_request=$(dirname "$binary")/tests/faults/close_request

headless_checks="no-display no-audio unwritable-disk-audio disk-audio
  sigterm-start-up sigint-start-up sigterm-opening-flashes sigint-opening-flashes sigterm-intro sigint-intro"
display_checks="focus close-request no-audio-switches escape-held-at-open button-held-at-open
  sigterm-release-wait sigint-release-wait
  sigterm-closing-flashes sigint-closing-flashes sigterm-reader sigint-reader sigterm-wipe sigint-wipe"

# A sanitizer build reports leaks at exit with status 23; those of the
# third-party libraries SDL loads are not ours to fix and are suppressed.
export LSAN_OPTIONS="suppressions=$here/../tests/faults/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d "${TMPDIR:-/tmp}/veldrane-faults.XXXXXX")
xvfb_scripts=$here
. "$xvfb_scripts/xvfb.sh"
pid=""
holder=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
sound="$work/sound.raw"

# start VAR=value...: the program in the background with these variables.
start() {
  rm -f "$sound"
  env "$@" "$binary" >"$work/out" 2>"$work/err" &
  pid=$!
}
running() { [ -d "/proc/$pid" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$pid/stat" 2>/dev/null; }
# finish MS: waits at most MS milliseconds for the end; sets status (killed: "hung").
finish() {
  local limit=$(( $(now_ms) + $1 ))
  while running && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.01; done
  running && kill -KILL "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 137 ] && status=hung
  pid=""
}
# wait_for_sound MS: until the tune opens its output (the disk driver makes the file).
wait_for_sound() {
  local limit=$(( $(now_ms) + $1 ))
  while [ ! -e "$sound" ] && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.02; done
  [ -e "$sound" ]
}
reports() { grep -c '^Error: ' "$work/err"; }
# loudest FILE: the largest magnitude of its 16-bit samples.
loudest() { od -An -v -td2 -w2 "$1" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }

fail_reason=""
fails() { fail_reason="$*"; return 1; }

# signal_ends_it SIGNAL: the signal ends the run with 0 within half a second.
signal_ends_it() {
  running || fails "ended by itself before the signal" || return 1
  local sent
  sent=$(now_ms)
  kill -"$1" "$pid"
  finish 5000
  local took=$(( $(now_ms) - sent ))
  note="status $status after $took ms"
  [ "$status" = 0 ] || fails "$note" || return 1
  [ "$took" -le 500 ] || fails "$note" || return 1
}

headless=(SDL_VIDEODRIVER=dummy)
disk_sound=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$sound")

check_no-display() {
  start -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
  finish 10000
  note="status $status"
  [ "$status" = 255 ] || fails "$note (a display that cannot open must end the run with -1)"
}

# No sound: the intro goes on silent with one report for its one failing start.
silent_intro() {
  start "${headless[@]}" "$@"
  sleep 4
  note="$(reports) report(s)"
  running || fails "ended by itself" || return 1
  [ "$(reports)" -eq 1 ] || fails "$note on stderr, one wanted: $(cat "$work/err")" || return 1
  signal_ends_it TERM && note="one report on stderr, $note"
}
check_no-audio() { silent_intro SDL_AUDIODRIVER=veldrane-no-such-driver; }
check_unwritable-disk-audio() { silent_intro SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$work/no-such-folder/sound.raw"; }

# With a working output the intro's tune is heard: the control for the two above.
check_disk-audio() {
  start "${headless[@]}" "${disk_sound[@]}"
  wait_for_sound 8000 || fails "no sound within 8 s" || return 1
  sleep 1.5
  local peak
  peak=$(loudest "$sound")
  [ "$peak" -gt 1000 ] || fails "the tune is silent (peak $peak)" || return 1
  [ "$(reports)" -eq 0 ] || fails "reports without a fault: $(cat "$work/err")" || return 1
  signal_ends_it TERM && note="peak $peak, $note"
}

# Start-up: the signal arrives before the display opens.
signal_in_start_up() {
  start "${headless[@]}" "${disk_sound[@]}"
  sleep 0.08
  signal_ends_it "$1"
}
check_sigterm-start-up() { signal_in_start_up TERM; }
check_sigint-start-up() { signal_in_start_up INT; }

# The opening flashes run from the display's opening to the tune's start,
# about 1.7 s. The SID emulation's set-up runs beside them on a thread of its
# own; once that thread is gone and the tune has not started, the program is
# in the flashes (or a black frame before them).
threads() { ls "/proc/$pid/task" 2>/dev/null | wc -l; }
signal_in_opening_flashes() {
  start "${headless[@]}" "${disk_sound[@]}"
  local limit=$(( $(now_ms) + 5000 ))
  while [ "$(threads)" -le 1 ] && [ ! -e "$sound" ] && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.01; done
  limit=$(( $(now_ms) + 10000 ))
  while [ "$(threads)" -gt 1 ] && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.01; done
  sleep 0.05
  [ ! -e "$sound" ] || fails "the SID set-up outlasted the flashes (a loaded machine?): phase not reached" || return 1
  signal_ends_it "$1"
}
check_sigterm-opening-flashes() { signal_in_opening_flashes TERM; }
check_sigint-opening-flashes() { signal_in_opening_flashes INT; }

signal_in_intro() {
  start "${headless[@]}" "${disk_sound[@]}"
  wait_for_sound 8000 || fails "the intro's tune never started" || return 1
  sleep 0.5
  signal_ends_it "$1"
}
check_sigterm-intro() { signal_in_intro TERM; }
check_sigint-intro() { signal_in_intro INT; }

# --- Under Xvfb -------------------------------------------------------------

# The private X server comes from scripts/xvfb.sh; the checks also need xdotool and xwd.
start_display() {
  command -v xdotool >/dev/null && command -v xwd >/dev/null && command -v xdpyinfo >/dev/null ||
    "$here/apt-install.sh" xdotool x11-apps x11-utils >/dev/null
  start_xvfb 800x600 || exit 1
}

windowed=(SDL_VIDEODRIVER=x11)
# The window's title is the issue's (display.title of its cover.txt).
issue=$(cd "${VELDRANE_ISSUE:-$here/../assets}" && pwd)
title=$(sed -n 's/^display.title *= *"\(.*\)" *$/\1/p' "$issue/cover.txt")
window=""
start_windowed() {
  start "${windowed[@]}" "$@"
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "$(printf '%s' "$title" | sed 's/[][\\.*^$()+?{}|]/\\&/g')")
  [ -n "$window" ] || fails "no window within 10 s"
}
key() { xdotool key --clearmodifiers "$@"; }
# The picture's rows FIRST..LAST as the screen shows them now.
rows() { xwd -root -silent | tail -c $((800 * 600 * 4)) | dd bs=3200 skip="$1" count=$(($2 - $1 + 1)) iflag=fullblock 2>/dev/null; }
frames_change() {
  rows "$1" "$2" >"$work/a"
  sleep 0.4
  rows "$1" "$2" >"$work/b"
  ! cmp -s "$work/a" "$work/b"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
into_reader() {
  key Escape
  sleep 3.7  # six flashes of half a second, then the reader
}

# While another window has the focus nothing is shown and the loops keep
# their pace; back in focus the picture moves again and the keys work.
check_focus() {
  start_windowed "${disk_sound[@]}" || return 1
  wait_for_sound 8000 && sleep 0.5
  frames_change 0 599 || fails "the intro does not move" || return 1
  local root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  xdotool windowfocus --sync "$root"
  sleep 0.3
  local before
  before=$(cpu_ticks)
  if frames_change 0 599; then fails "frames still shown without the focus"; return 1; fi
  sleep 0.6
  local used=$(( $(cpu_ticks) - before ))  # ticks of 10 ms over 1 s
  [ "$used" -lt 60 ] || fails "$used% of a core without the focus" || return 1
  xdotool windowfocus --sync "$window"
  sleep 0.3
  frames_change 0 599 || fails "the picture stays still after the focus came back" || return 1
  into_reader
  key Escape
  finish 3000
  note="no frames and ${used}% of a core while out of focus, then the keys end the run: status $status"
  [ "$status" = 0 ] || fails "$note"
}

# A window manager's close (WM_DELETE_WINDOW) changes nothing, in the intro or the reader.
check_close-request() {
  start_windowed "${disk_sound[@]}" || return 1
  wait_for_sound 8000 && sleep 0.3
  "$close_request" "$window"
  sleep 1
  running || fails "the intro closed on a close request" || return 1
  into_reader
  "$close_request" "$window"
  sleep 1
  running || fails "the reader closed on a close request" || return 1
  # With sound the note bars move: the control for the bars at rest below.
  frames_change 128 151 || fails "the note bars stand still with sound" || return 1
  signal_ends_it TERM
}

# Without sound: one report per failing start (the first tune and each
# switch), and in the reader the note bars stay at rest.
check_no-audio-switches() {
  start_windowed SDL_AUDIODRIVER=veldrane-no-such-driver || return 1
  xdotool mousemove 2 598
  sleep 4
  key F1; sleep 0.3; key F1; sleep 0.3; key F2; sleep 0.3; key F1; sleep 0.3
  # F1 switches unless tune 1 was the random first; F1 again does nothing; F2 and F1 switch.
  local count
  count=$(reports)
  [ "$count" -eq 3 ] || [ "$count" -eq 4 ] || fails "$count reports for 3 or 4 failing starts" || return 1
  into_reader
  if frames_change 128 151; then fails "the note bars move without sound"; return 1; fi
  signal_ends_it TERM && note="$count reports, bars at rest, $note"
}

# Escape or the left button held while the window opens: the screen stays
# black until it is let go, then the intro starts.
black() { [ "$(rows 0 599 | od -An -v -tx1 | grep -c '[1-9a-f]')" -eq 0 ]; }
# The server lets go of what an xdotool client holds when it disconnects, so
# the client that presses stays connected until let_go.
hold() {
  if [ "$1" = Escape ]; then xdotool keydown Escape sleep 60 & else xdotool mousemove 400 300 mousedown 1 sleep 60 & fi
  holder=$!
  sleep 0.2
}
let_go() {
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  if [ "$1" = Escape ]; then xdotool keyup Escape; else xdotool mouseup 1; fi
}
held_at_open() {
  hold "$1"
  start_windowed "${disk_sound[@]}" || { let_go "$1"; return 1; }
  sleep 1
  black
  local was_black=$?
  let_go "$1"
  [ "$was_black" -eq 0 ] || fails "the screen was not black while $1 was held" || return 1
  wait_for_sound 8000 || fails "no intro after $1 was let go" || return 1
  signal_ends_it TERM
}
check_escape-held-at-open() { held_at_open Escape; }
check_button-held-at-open() { held_at_open button; }

signal_in_release_wait() {
  hold button
  start_windowed "${disk_sound[@]}" || { let_go button; return 1; }
  sleep 1
  if ! black; then let_go button; fails "the screen was not black while the button was held"; return 1; fi
  signal_ends_it "$1"
  local result=$?
  let_go button
  return $result
}
check_sigterm-release-wait() { signal_in_release_wait TERM; }
check_sigint-release-wait() { signal_in_release_wait INT; }

signal_in_closing_flashes() {
  start_windowed "${disk_sound[@]}" || return 1
  wait_for_sound 8000 && sleep 0.3
  key Escape
  sleep 1.2
  signal_ends_it "$1"
}
check_sigterm-closing-flashes() { signal_in_closing_flashes TERM; }
check_sigint-closing-flashes() { signal_in_closing_flashes INT; }

signal_in_reader() {
  start_windowed "${disk_sound[@]}" || return 1
  wait_for_sound 8000 && sleep 0.3
  into_reader
  signal_ends_it "$1"
}
check_sigterm-reader() { signal_in_reader TERM; }
check_sigint-reader() { signal_in_reader INT; }

# A page change: 150 frames of wipes; the signal lands in the first.
signal_in_wipe() {
  start_windowed "${disk_sound[@]}" || return 1
  wait_for_sound 8000 && sleep 0.3
  into_reader
  xdotool mousemove 268 78 click 1  # the articles menu's second entry
  sleep 0.6
  signal_ends_it "$1"
}
check_sigterm-wipe() { signal_in_wipe TERM; }
check_sigint-wipe() { signal_in_wipe INT; }

# --- Run --------------------------------------------------------------------

checks="$*"
if [ -z "$checks" ]; then
  checks=$headless_checks
  [ "$with_display" = 1 ] && checks="$checks $display_checks"
fi
case " $display_checks " in
  *" ${checks%% *} "*) with_display=1 ;;
esac
for c in $checks; do
  case " $display_checks " in *" $c "*) with_display=1 ;; esac
done
[ "$with_display" = 1 ] && start_display

failed=0
for c in $checks; do
  note=""
  fail_reason=""
  if "check_$c"; then
    echo "ok    $c${note:+: $note}"
  else
    echo "FAIL  $c: ${fail_reason:-$note}"
    failed=1
  fi
  [ -n "$pid" ] && { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
done
exit $failed
