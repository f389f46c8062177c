#!/bin/sh
# test-installed.sh [DIST]: checks the release files that scripts/release.sh
# made in DIST (dist/ by default) as a reader meets them:
#  - SHA256SUMS matches every file;
#  - lintian on each .deb (the arm64 one too) reports no tag that README.md
#    does not justify;
#    desktop-file-validate and appstreamcli pass the installed entry and
#    metainfo;
#  - the .deb installed with dpkg -i (as root or with sudo; otherwise
#    unpacked into a fresh root with dpkg -x): the program started by its
#    desktop entry's Exec line on a private Xvfb shows the intro's picture,
#    Escape leads to the reader's skin, a second Escape ends it with status 0,
#    and the process was the installed binary; man finds veldrane(6); removing
#    the package leaves none of the files dpkg -L listed and none of the
#    folders it made;
#  - the .tar.gz unpacked into a folder: the same tree as the package, and
#    the same run from there.
# Steps and screenshots go to build-release/installed/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-$root/dist}" && pwd)
out=$root/build-release/installed
skin=$root/assets/art/generated/skin_grunge.bin
app_id=invalid.veldrane.veldrane
"$root/scripts/apt-install.sh" xvfb xdotool x11-apps x11-utils python3 lintian desktop-file-utils appstream man-db
rm -rf "$out"
mkdir -p "$out"
fail() { echo "test-installed: FAILED: $*" >&2; exit 1; }
say() { echo "test-installed: $*"; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

# This machine's own; scripts/test-arm64.sh checks the arm64 ones.
deb=$(ls "$dist"/veldrane_*_"$(dpkg --print-architecture)".deb)
tarball=$(ls "$dist"/veldrane-*-linux-"$(uname -m)".tar.gz)

(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
say "SHA256SUMS matches the $(wc -l <"$dist/SHA256SUMS") files of $dist"

lintian --tag-display-limit 0 "$dist"/veldrane_*.deb >"$out/lintian.txt" 2>&1 || true
cat "$out/lintian.txt"
for tag in $(awk '/^[EWIPX]: / { print $3 }' "$out/lintian.txt" | sort -u); do
  grep -q -- "$tag" "$root/README.md" || fail "lintian tag $tag is not justified in README.md"
done
say "lintian on $(cd "$dist" && echo veldrane_*.deb): every tag it reports is justified in README.md"

. "$root/scripts/screen-run.sh"

# run_installed NAME BINDIR SHAREDIR: validates the desktop entry and the
# metainfo in SHAREDIR, starts its Exec line with BINDIR first on PATH and
# plays the run through.
run_installed() {
  run=$1 bindir=$2 share=$3
  desktop=$share/applications/$app_id.desktop
  desktop-file-validate "$desktop" || fail "$run: desktop-file-validate: $desktop"
  appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "$run: appstreamcli validate"
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  found=$(PATH="$bindir:$PATH" command -v "${exec_line%% *}")
  [ "$found" = "$bindir/veldrane" ] || fail "$run: Exec=$exec_line runs '$found', not $bindir/veldrane"
  start_run "$run" env PATH="$bindir:$PATH" sh -c "exec $exec_line"
  sleep 0.5
  running=$(pgrep -P "$pid" -n || true)
  [ -n "$running" ] && [ "$(readlink -f "/proc/$running/exe")" = "$(readlink -f "$bindir/veldrane")" ] ||
    fail "$run: the running process is not $bindir/veldrane"
  watch_run "$run" 30
  say "$run: Exec=$exec_line ran $bindir/veldrane: the intro, Escape, the reader, Escape, exit status 0"
}

# The package's files as dpkg-deb lists them, without the leading "./".
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$out/deb-files.txt"
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  ! dpkg-query -W -f='${Status}' veldrane 2>/dev/null | grep -q installed ||
    fail "veldrane is installed on this machine already; remove it (dpkg -r veldrane) to run this test"
  # The folders that are there before the package: these stay after it.
  while read -r path; do [ -d "$path" ] && echo "$path"; done <"$out/deb-files.txt" >"$out/dirs-before.txt"
  $sudo dpkg -i "$deb" >"$out/dpkg-install.log" 2>&1 || { cat "$out/dpkg-install.log" >&2; fail "dpkg -i $deb"; }
  say "dpkg -i $(basename "$deb"): installed, depends: $(dpkg-query -W -f='${Depends}' veldrane)"
  dpkg -L veldrane | sort >"$out/dpkg-L.txt"
  run_installed deb /usr/bin /usr/share
  [ "$(man -w 6 veldrane)" = /usr/share/man/man6/veldrane.6.gz ] || fail "man does not find veldrane(6)"
  $sudo dpkg -P veldrane >"$out/dpkg-remove.log" 2>&1 || { cat "$out/dpkg-remove.log" >&2; fail "dpkg -P veldrane"; }
  left=""
  while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
      grep -qxF "$path" "$out/dirs-before.txt" || left="$left $path"
    elif [ -e "$path" ] || [ -L "$path" ]; then
      left="$left $path"
    fi
  done <"$out/dpkg-L.txt"
  [ -z "$left" ] || fail "removing the package left:$left"
  say "dpkg -P veldrane: none of the $(wc -l <"$out/dpkg-L.txt") paths dpkg -L listed is left but the folders that were there before"
else
  fresh=$out/root
  dpkg -x "$deb" "$fresh"
  say "no root: the package unpacked into the fresh root $fresh (dpkg -x)"
  run_installed deb "$fresh/usr/bin" "$fresh/usr/share"
fi

mkdir -p "$out/tarball"
tar -xzf "$tarball" -C "$out/tarball"
tree=$(find "$out/tarball" -mindepth 1 -maxdepth 1 -type d)
(cd "$tree" && find . ! -type d | sed 's|^\.|/usr|' | grep -v '/COPYING$' | sort) >"$out/tar-files.txt"
dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$out/deb-regular.txt"
diff "$out/deb-regular.txt" "$out/tar-files.txt" >"$out/tree-diff.txt" ||
  { cat "$out/tree-diff.txt" >&2; fail "the tarball's files (under /usr) are not the package's"; }
say "$(basename "$tarball"): the package's tree (and COPYING), unpacked into $tree"
run_installed tarball "$tree/bin" "$tree/share"
say "all passed"
