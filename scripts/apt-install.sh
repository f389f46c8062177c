#!/bin/sh
# apt-install.sh PACKAGE...: installs those of the named Debian packages that
# are missing. Others may be running apt on the same machine, so it waits for
# dpkg's lock instead of failing. Uses sudo when not run as root.
set -eu
missing=""
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing:$missing" >&2
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >&2
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing >&2
