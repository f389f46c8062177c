#!/bin/sh
# Installs what building, running and testing VELDRANE needs on Debian 12:
# the base list below plus the asset tools' extras in scripts/deps.txt.
# Installs only what is missing; uses sudo when not run as root.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
packages="g++ cmake make pkg-config libsdl2-dev libopenmpt-dev libsidplayfp-dev googletest libgtest-dev libbenchmark-dev"
if [ -f "$here/deps.txt" ]; then
  packages="$packages $(grep -v '^#' "$here/deps.txt" | tr '\n' ' ')"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing:$missing"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
