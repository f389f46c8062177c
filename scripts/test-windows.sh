#!/bin/sh
# Checks build-windows/veldrane.exe under Wine on a virtual X screen (Xvfb),
# building it first (scripts/build-windows.sh). Four runs:
#  1. sound to a file (SDL's disk driver): the intro's gradient rows on the
#     screen and its mono SID sound in the file; Escape; the reader on its
#     skin and its stereo XM sound; Escape; exit code 0;
#  2. no audio device: the SID's error box, closed with Return; Escape twice;
#     exit code 0;
#  3. no display: exit code -1 (255 as Wine reports it);
#  4. Escape held as the program starts: black while it is held (the host
#     asks Windows for the key's state), then the intro, not the reader.
# The screen is 1920 x 1200, wider than 4:3, so the picture stands between
# black borders, enlarged by the whole factor 2 that keeps its pixels exact. Screenshots and logs stay in build-windows/test/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/build-windows.sh >/dev/null

# Wine's 32-bit part, GL for it (Direct3D runs on GL there), the X tools.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo dpkg --add-architecture i386
fi
./scripts/apt-install.sh wine wine32 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 \
  xvfb xdotool x11-apps x11-utils python3

cache=${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane}
export WINEPREFIX=$cache/wine-win32 WINEARCH=win32 WINEDEBUG=-all
out=$root/build-windows/test
rm -rf "$out"
mkdir -p "$out"
check() { python3 "$root/scripts/screen-checks.py" "$@"; }
fail() { echo "test-windows: FAILED: $*" >&2; exit 1; }

xvfb_scripts=$root/scripts
. "$xvfb_scripts/xvfb.sh"
run=""
cleanup() {
  [ -n "$run" ] && kill "$run" 2>/dev/null
  wineserver -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT
start_xvfb 1920x1200
wineboot -i >/dev/null 2>&1

shot() { xwd -root -silent >"$out/$1.xwd"; }
. "$root/scripts/until-ok.sh"
intro_on_screen() { shot intro && check intro "$out/intro.xwd"; }
reader_on_screen() { shot reader && check reader "$out/reader.xwd" build-windows/generated/art/skin_grunge.bin; }
error_box_open() { xwininfo -root -tree | grep -q '"Error"'; }
# The window's title is the issue's (display.title of its cover.txt).
issue=$(cd "${VELDRANE_ISSUE:-$root/assets}" && pwd)
title=$(sed -n 's/^display.title *= *"\(.*\)" *$/\1/p' "$issue/cover.txt")
window_open() { xwininfo -root -tree | grep -qF "\"$title\""; }
screen_black() { shot black && check black "$out/black.xwd"; }
# start NAME VARIABLE=VALUE...: runs the exe in the background, its exit code
# going to $out/NAME.status.
start() {
  name=$1
  shift
  (
    set +e
    env "$@" wine build-windows/veldrane.exe >"$out/$name.log" 2>&1
    echo $? >"$out/$name.status"
  ) &
  run=$!
}
# finish NAME CODE: waits up to 30 s for the run to end with CODE.
finish() {
  for _ in $(seq 30); do [ -s "$out/$1.status" ] && break; sleep 1; done
  [ -s "$out/$1.status" ] || fail "$1: the program did not end"
  [ "$(cat "$out/$1.status")" = "$2" ] || fail "$1: exit code $(cat "$out/$1.status"), want $2"
  run=""
}

echo "Run 1: the intro, the reader and their sound"
start sound SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=Z:$(echo "$out/audio.raw" | tr / '\\')"
until_ok 60 intro_on_screen || fail "the intro's gradient is not on the screen"
check sound "$out/audio.raw" 1 || fail "no mono sound in the intro"
xdotool key Escape
until_ok 30 reader_on_screen || fail "the reader's skin is not on the screen"
check sound "$out/audio.raw" 2 || fail "no stereo sound in the reader"
xdotool key Escape
finish sound 0

echo "Run 2: no audio device, the error box"
start nosound SDL_AUDIODRIVER=none
until_ok 60 error_box_open || fail "no error box"
xdotool key Return
until_ok 30 intro_on_screen || fail "the intro is not on the screen after the error box"
xdotool key Escape
until_ok 30 reader_on_screen || fail "the reader's skin is not on the screen"
xdotool key Escape
finish nosound 0

echo "Run 3: no display"
start nodisplay SDL_VIDEODRIVER=none
finish nodisplay 255

echo "Run 4: Escape held as the program starts"
xdotool keydown Escape
start held SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=Z:$(echo "$out/held.raw" | tr / '\\')"
until_ok 60 window_open || { xdotool keyup Escape; fail "no window"; }
sleep 3
screen_black || { xdotool keyup Escape; fail "something is drawn while Escape is held"; }
xdotool keyup Escape
until_ok 60 intro_on_screen || fail "the intro is not on the screen after Escape was let go"
xdotool key Escape
until_ok 30 reader_on_screen || fail "the reader's skin is not on the screen"
xdotool key Escape
finish held 0
echo "test-windows: all passed"
