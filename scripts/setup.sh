#!/bin/sh
# Installs what building, running and testing VELDRANE needs on Debian 12:
# the base list below plus the asset tools' extras in scripts/deps.txt.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
packages="g++ cmake make pkg-config libsdl2-dev libopenmpt-dev libsidplayfp-dev googletest libgtest-dev libbenchmark-dev"
if [ -f "$here/deps.txt" ]; then
  packages="$packages $(grep -v '^#' "$here/deps.txt" | tr '\n' ' ')"
fi
exec "$here/apt-install.sh" $packages
