#!/bin/sh
# third-party.sh NAME...: makes sure the source of each named library is
# unpacked in the cache and prints its folder, one line per NAME, in order.
# NAME is sdl2, libopenmpt or libsidplayfp. The ports (Windows, the browser)
# build these from source for their target; nothing of them enters the clone.
#
# The cache is ${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane};
# sources go to its src/. A second run finds them there and downloads nothing.
#
# All three come from Debian 12's source packages (apt-get source, which
# checks every file against the signed archive index); the first run adds a
# deb-src sources file (/etc/apt/sources.list.d/veldrane-deb-src.*) when apt
# knows no source package. Where the mirror does not serve libsidplayfp's
# source, its 2.4.2 release archive stands in: $VELDRANE_SIDPLAYFP_ARCHIVE,
# else ../shared/vendor/libsidplayfp-2.4.2.tar.gz beside the clone, accepted
# only with the sha256 below. Each run says where every source came from
# (NAME.from in the cache).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cache=${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane}
src=$cache/src
sidplayfp_sha256=e0bc86bf82d1e00a1e8dde52145aec7bc91b69a58d6439513a5ab3c6ff4979a3
sidplayfp_beside=$(dirname "$root")/shared/vendor/libsidplayfp-2.4.2.tar.gz
sidplayfp_archive=${VELDRANE_SIDPLAYFP_ARCHIVE:-$sidplayfp_beside}

die() { echo "third-party.sh: $*" >&2; exit 1; }
sidplayfp_ways="Debian's source package libsidplayfp (apt-get source libsidplayfp, from a mirror that serves bookworm's sources),
or the libsidplayfp 2.4.2 release archive (libsidplayfp-2.4.2.tar.gz, sha256 $sidplayfp_sha256,
from https://github.com/libsidplayfp/libsidplayfp/releases), put beside the clone at
  $sidplayfp_beside or named by VELDRANE_SIDPLAYFP_ARCHIVE (looked for at $sidplayfp_archive)"

# Source entries beside the machine's own binary entries (the same archives
# and keys, as Debian's deb822 or one-line lists give them), added once if
# apt knows no source for the package.
ensure_deb_src() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | grep -q '^Package:' && return 0
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  list=/etc/apt/sources.list.d/veldrane-deb-src
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list.sources" ] && grep -v '^#' "$f" && echo
  done | awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:([^\n]* )?deb( |\n|$)/ && /debian-archive-keyring/' |
    sed 's/^Types:.*/Types: deb-src/' | $sudo tee "$list.sources" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >&2
  apt-cache showsrc --only-source "$1" 2>/dev/null | grep -q '^Package:'
}

# from_debian PACKAGE: apt-get source PACKAGE into $work; fails (leaving $work
# empty) where apt knows no such source or the mirror does not serve it.
from_debian() {
  "$here/apt-install.sh" dpkg-dev xz-utils
  ensure_deb_src "$1" || return 1
  if ! (cd "$work" && apt-get source -qq --only-source "$1" >"$work.log" 2>&1); then
    find "$work" -mindepth 1 -delete
    return 1
  fi
  # Keep only the unpacked tree, not the downloaded .dsc and tarballs.
  find "$work" -maxdepth 1 -type f -delete
  from="Debian's source package $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | head -n 1) ($1, checked by apt)"
}

# from_archive: the libsidplayfp release archive, when it is at hand.
from_archive() {
  [ -f "$sidplayfp_archive" ] || return 1
  echo "$sidplayfp_sha256  $sidplayfp_archive" | sha256sum -c --quiet - >&2 ||
    die "$sidplayfp_archive is not the libsidplayfp 2.4.2 source release (sha256 differs)"
  tar -xzf "$sidplayfp_archive" -C "$work"
  from="the release archive $sidplayfp_archive (sha256 checked)"
}

# unpack NAME: fills $work with exactly one unpacked source folder.
unpack() {
  case $1 in
    sdl2|libopenmpt)
      package=$1
      [ "$1" = sdl2 ] && package=libsdl2
      from_debian "$package" || {
        cat "$work.log" >&2 2>/dev/null
        die "apt could not fetch the source package $package: add a deb-src entry for Debian 12 (bookworm) main"
      } ;;
    libsidplayfp)
      if ! from_debian libsidplayfp; then
        echo "third-party.sh: Debian's mirror does not serve the source package libsidplayfp; trying the release archive" >&2
        from_archive || die "no source of libsidplayfp at hand. Either of two ways gives it:
  $sidplayfp_ways"
      fi ;;
    *) die "unknown library '$1' (sdl2, libopenmpt, libsidplayfp)" ;;
  esac
}

mkdir -p "$src"
# Two builds sharing the cache (the ports run side by side) take turns.
exec 9>"$src/.lock"
flock 9
for name in "$@"; do
  # NAME.dir records the folder of a finished unpack; a broken one never gets it.
  if [ -f "$src/$name.dir" ] && [ -d "$src/$(cat "$src/$name.dir")" ]; then
    echo "third-party.sh: $name from $(cat "$src/$name.from" 2>/dev/null || echo 'an earlier unpack')" >&2
    echo "$src/$(cat "$src/$name.dir")"
    continue
  fi
  work=$src/.unpack-$name
  rm -rf "$work"
  mkdir -p "$work"
  unpack "$name"
  folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
  [ -n "$folder" ] && [ "$(echo "$folder" | wc -l)" -eq 1 ] || die "unpacking $name left no single folder in $work"
  base=$(basename "$folder")
  rm -rf "${src:?}/$base"
  mv "$folder" "$src/$base"
  rmdir "$work"
  rm -f "$work.log"
  echo "$from" >"$src/$name.from"
  echo "third-party.sh: $name from $from" >&2
  echo "$base" >"$src/$name.dir"
  echo "$src/$base"
done
