#!/bin/sh
# Installs what building, running and testing VELDRANE needs on Debian 12:
# the base list below plus the asset tools' extras in scripts/deps.txt.
# retroarch-dev brings libretro.h for the libretro core; retroarch, dbus
# and ffmpeg run and record it in its check.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
packages="g++ cmake make pkg-config libsdl2-dev libopenmpt-dev libsidplayfp-dev googletest libgtest-dev libbenchmark-dev
retroarch-dev retroarch dbus ffmpeg"
if [ -f "$here/deps.txt" ]; then
  packages="$packages $(grep -v '^#' "$here/deps.txt" | tr '\n' ' ')"
fi
exec "$here/apt-install.sh" $packages
