#!/bin/sh
# test-arm64.sh [DIST]: the program for Linux on 64-bit ARM, run on this
# machine under user-mode QEMU (qemu-aarch64-static, started by name, so the
# kernel needs no binfmt_misc entry for it):
#  - the core's tests cross-built by scripts/build-arm64.sh (build-arm64/),
#    the golden traces among them: every scripted run presents and plays on
#    arm64 exactly what tests/golden/traces.txt holds;
#  - the arm64 package that scripts/release.sh made in DIST (dist/ by
#    default): listed in SHA256SUMS with the tarball, built for arm64, its
#    dependencies met by the arm64 packages installed here, the same files
#    as this machine's package (which test-installed.sh installs and lints
#    with it); unpacked into a fresh root, its program on a private Xvfb
#    shows the intro's picture, Escape leads to the reader's skin, a second
#    Escape ends it with status 0;
#  - the aarch64 tarball: the package's tree, and the same run from there.
# Steps and screenshots go to build-arm64/checks/. JOBS sets the parallel
# build and test jobs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-$root/dist}" && pwd)
cd "$root"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=$root/build-arm64/checks
skin=$root/assets/art/generated/skin_grunge.bin
fail() { echo "test-arm64: FAILED: $*" >&2; exit 1; }
say() { echo "test-arm64: $*"; }

JOBS=$jobs ./scripts/build-arm64.sh >/dev/null
"$root/scripts/apt-install.sh" xvfb xdotool x11-apps python3 file
rm -rf "$out"
mkdir -p "$out"

started=$(date +%s)
(cd build-arm64 && ctest -j "$jobs" --output-on-failure >"$out/ctest.log" 2>&1) ||
  { tail -n 40 "$out/ctest.log" >&2; fail "the core's tests under QEMU; see $out/ctest.log"; }
golden=$(grep -c 'GoldenTraces.*Passed' "$out/ctest.log")
say "under QEMU: $(grep 'tests passed' "$out/ctest.log"), $golden of them golden traces, in $(($(date +%s) - started)) s"

deb=$(ls "$dist"/veldrane_*_arm64.deb)
tarball=$(ls "$dist"/veldrane-*-linux-aarch64.tar.gz)
native_deb=$(ls "$dist"/veldrane_*_"$(dpkg --print-architecture)".deb)
for f in "$deb" "$tarball"; do
  (cd "$dist" && grep " $(basename "$f")\$" SHA256SUMS | sha256sum --quiet -c) || fail "SHA256SUMS does not vouch for $(basename "$f")"
done
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "$(basename "$deb") is not for arm64"
# Each dependency, "NAME (OP VERSION)", as the arm64 package NAME:arm64.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/[()]//g' | while read -r name op version; do
  have=$(dpkg-query -W -f='${Version}' "$name:arm64" 2>/dev/null) || fail "dependency $name: no $name:arm64 installed"
  [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$version" ||
    fail "dependency $name ($op $version): $name:arm64 is $have"
done
listing() { dpkg-deb -c "$1" | awk '{ print $6 }' | sort; }
listing "$deb" >"$out/deb-files.txt"
listing "$native_deb" >"$out/native-deb-files.txt"
diff "$out/native-deb-files.txt" "$out/deb-files.txt" >"$out/deb-diff.txt" ||
  { cat "$out/deb-diff.txt" >&2; fail "the arm64 package's files are not $(basename "$native_deb")'s"; }
say "$(basename "$deb"): arm64, depends: $(dpkg-deb -f "$deb" Depends), all met by arm64 packages; the files of $(basename "$native_deb")"

. "$root/scripts/screen-run.sh"

# run_arm64 NAME PROGRAM: plays the run through with PROGRAM under QEMU.
run_arm64() {
  run=$1 program=$2
  file -L "$program" | grep -q 'ARM aarch64' || fail "$run: $program is not an arm64 program"
  started=$(date +%s)
  start_run "$run" qemu-aarch64-static "$program"
  watch_run "$run" 60
  say "$run: $program under QEMU: the intro, Escape, the reader, Escape, exit status 0, in $(($(date +%s) - started)) s"
}

fresh=$out/root
dpkg-deb -x "$deb" "$fresh"
run_arm64 deb "$fresh/usr/bin/veldrane"

mkdir -p "$out/tarball"
tar -xzf "$tarball" -C "$out/tarball"
tree=$(find "$out/tarball" -mindepth 1 -maxdepth 1 -type d)
(cd "$tree" && find . ! -type d | sed 's|^\.|/usr|' | grep -v '/COPYING$' | sort) >"$out/tar-files.txt"
(cd "$fresh" && find . ! -type d | sed 's|^\.||' | sort) >"$out/deb-regular.txt"
diff "$out/deb-regular.txt" "$out/tar-files.txt" >"$out/tree-diff.txt" ||
  { cat "$out/tree-diff.txt" >&2; fail "the tarball's files (under /usr) are not the package's"; }
say "$(basename "$tarball"): the package's tree (and COPYING)"
run_arm64 tarball "$tree/bin/veldrane"
say "all passed"
