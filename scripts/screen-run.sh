# Sourced by the checks that play the program through on a private Xvfb
# (test-installed.sh, test-arm64.sh). The caller sets $root, $out, $skin (the
# reader's skin to look for) and fail(). Starts an 800x600 Xvfb, ended at exit
# with any program still running, and gives:
#   start_run NAME COMMAND...  starts COMMAND in the background on SDL's dummy
#                              audio driver, its output in $out/NAME.log and
#                              its exit status in $out/NAME.status; $pid is
#                              the shell that waits for it
#   watch_run NAME SECONDS     the intro's picture on the screen, Escape, the
#                              reader's skin, Escape, and exit status 0, each
#                              within SECONDS
xvfb_scripts=$root/scripts
. "$xvfb_scripts/xvfb.sh"
. "$root/scripts/until-ok.sh"
pid=""
screen_run_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  stop_xvfb
}
trap screen_run_cleanup EXIT
start_xvfb 800x600

intro_on_screen() { xwd -root -silent >"$out/$run-intro.xwd" && python3 "$root/scripts/screen-checks.py" intro "$out/$run-intro.xwd"; }
reader_on_screen() {
  xwd -root -silent >"$out/$run-reader.xwd" && python3 "$root/scripts/screen-checks.py" reader "$out/$run-reader.xwd" "$skin"
}

start_run() {
  run=$1
  shift
  xdotool mousemove 400 300
  (
    set +e
    SDL_AUDIODRIVER=dummy "$@" >"$out/$run.log" 2>&1
    echo $? >"$out/$run.status"
  ) &
  pid=$!
}

watch_run() {
  run=$1 seconds=$2
  until_ok "$seconds" intro_on_screen || fail "$run: the intro's picture is not on the screen"
  xdotool key Escape
  until_ok "$seconds" reader_on_screen || fail "$run: the reader's skin is not on the screen"
  xdotool key Escape
  for _ in $(seq "$seconds"); do [ -s "$out/$run.status" ] && break; sleep 1; done
  [ -s "$out/$run.status" ] || fail "$run: the program did not end after Escape twice"
  [ "$(cat "$out/$run.status")" = 0 ] || fail "$run: exit status $(cat "$out/$run.status"), want 0"
  pid=""
}
