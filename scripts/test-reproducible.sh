#!/bin/sh
# test-reproducible.sh: the release of the commit checked out made by two
# builders that share nothing but the commit and the system's tools, and the
# two SHA256SUMS compared. The second builder has another checkout path,
# HOME, library cache, umask and time zone:
#   first   this clone, $HOME, ${VELDRANE_CACHE:-~/.cache/veldrane}, umask 022, TZ=UTC
#   second  a clone in build-reproducible/elsewhere/, a HOME of its own,
#           ${VELDRANE_SECOND_CACHE:-~/.cache/veldrane-second}, umask 027,
#           TZ=Pacific/Kiritimati (UTC+14)
# Both caches keep their libraries from run to run: built at two paths, they
# must still give the same bytes, so every run checks that no path of a
# cache enters the files. Leaves the first builder's files in dist/ and the
# second's in build-reproducible/elsewhere/veldrane/dist/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
commit=$(git rev-parse HEAD)
work=$root/build-reproducible
home=${HOME:?}
second_cache=${VELDRANE_SECOND_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/veldrane-second}
# The libsidplayfp archive the port scripts may need, as release.sh finds it.
archive=${VELDRANE_SIDPLAYFP_ARCHIVE:-$(dirname "$root")/shared/vendor/libsidplayfp-2.4.2.tar.gz}

rm -rf "$work"
mkdir -p "$work/home" "$work/elsewhere"
git clone -q --no-checkout "$root" "$work/elsewhere/veldrane"
git -C "$work/elsewhere/veldrane" checkout -q --detach "$commit"

started=$(date +%s)
echo "test-reproducible.sh: the first builder ($root)" >&2
(umask 022 && TZ=UTC VELDRANE_SIDPLAYFP_ARCHIVE=$archive ./scripts/release.sh >/dev/null)
first=$(date +%s)
echo "test-reproducible.sh: the second builder ($work/elsewhere/veldrane)" >&2
(cd "$work/elsewhere/veldrane" && umask 027 &&
  env HOME="$work/home" XDG_CACHE_HOME= VELDRANE_CACHE="$second_cache" TZ=Pacific/Kiritimati \
    VELDRANE_SIDPLAYFP_ARCHIVE="$archive" ./scripts/release.sh >/dev/null)
second=$(date +%s)
echo "test-reproducible.sh: $((first - started)) s and $((second - first)) s" >&2

if ! diff -u dist/SHA256SUMS "$work/elsewhere/veldrane/dist/SHA256SUMS" >&2; then
  echo "test-reproducible.sh: the two builders made different files (diffoscope on the pairs shows where)" >&2
  exit 1
fi
echo "test-reproducible.sh: both builders made the same files of commit $commit" >&2
cat dist/SHA256SUMS
