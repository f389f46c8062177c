#!/bin/sh
# release.sh: every release file of the commit checked out, into dist/:
#   veldrane_VERSION_ARCH.deb                 the Debian package (CPack; its
#                                             dependencies from dpkg-shlibdeps)
#   veldrane-VERSION-linux-ARCH.tar.gz        the same installed tree, for
#                                             other Linux systems
#   veldrane_VERSION_arm64.deb and            the same two for Linux on 64-bit
#   veldrane-VERSION-linux-aarch64.tar.gz     ARM (scripts/build-arm64.sh)
#   veldrane-VERSION-windows-i686.zip         veldrane.exe, README.txt, COPYING.txt
#   veldrane_libretro-VERSION-linux-ARCH.zip  the libretro core and its .info,
#   veldrane_libretro-VERSION-windows-i686.zip  for RetroArch and its kin
#   veldrane-VERSION-web/ and its .zip        the page, for any static web server
#                                             (https or localhost for its sound),
#                                             and the issue as text in text/
#   veldrane-VERSION.html                     the page in one file, when the
#                                             browser build makes one
#   SHA256SUMS                                of every file above
# It builds from the commit alone (git archive HEAD into build-release/; what
# is not committed does not enter), every build from nothing, and sets
# SOURCE_DATE_EPOCH to the commit's time: two runs from the same commit make
# the same bytes. The Windows and browser builds reuse the libraries their
# scripts keep in ~/.cache/veldrane. JOBS sets the parallel build jobs.
# VELDRANE_ISSUE names the issue folder (assets/ by default); one inside the
# checkout is taken from the commit like everything else, one outside it as
# it stands. VERSION is its cover.txt's release.version.
set -eu
# Whatever the builder's umask, every file and folder made here (the trees the
# package, the tarball and the zips are made of) gets the same modes.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
issue=$(cd "${VELDRANE_ISSUE:-$root/assets}" && pwd)
cd "$root"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: uncommitted changes are left out; the release is commit $commit" >&2
fi
./scripts/setup.sh
./scripts/apt-install.sh dpkg-dev file zip

work=$root/build-release
source=$work/source
dist=$root/dist
rm -rf "$work" "$dist"
mkdir -p "$source" "$dist"
git archive --format=tar "$commit" | tar -x -C "$source"
# The ports' scripts run from build-release/source: the libsidplayfp archive
# they may need is still the one beside this clone.
VELDRANE_SIDPLAYFP_ARCHIVE=${VELDRANE_SIDPLAYFP_ARCHIVE:-$(dirname "$root")/shared/vendor/libsidplayfp-2.4.2.tar.gz}
export VELDRANE_SIDPLAYFP_ARCHIVE
case $issue/ in
  "$root"/*) issue=$source/${issue#"$root"/} ;;
esac
[ -f "$issue/cover.txt" ] || { echo "release.sh: $issue is not an issue folder (no cover.txt)" >&2; exit 1; }
VELDRANE_ISSUE=$issue
export VELDRANE_ISSUE
# cover_value KEY: the quoted value of KEY in the issue's cover.txt.
cover_value() { sed -n "s/^$1 *= *\"\(.*\)\" *\$/\1/p" "$issue/cover.txt"; }
version=$(cover_value release.version)
[ -n "$version" ] || { echo "release.sh: no release.version in $issue/cover.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)

# Files in an archive: the commit's time, no owner, modes by a fixed rule.
normalise() {
  chmod -R u+rwX,go+rX,go-w "$1"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
# make_tar_gz FOLDER OUT: FOLDER (named as it is) in a .tar.gz, sorted by name.
make_tar_gz() {
  normalise "$1"
  tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
    -C "$(dirname "$1")" -cf - "$(basename "$1")" | gzip -9 -n >"$2"
}
# make_zip FOLDER OUT: FOLDER (named as it is) in a .zip, sorted by name,
# without extra fields (owners, exact times); zip's times are local, so UTC.
make_zip() {
  normalise "$1"
  rm -f "$2"
  (cd "$(dirname "$1")" && find "$(basename "$1")" -type f | LC_ALL=C sort |
    TZ=UTC zip -q -X -D -9 "$2" -@)
}
# step NAME COMMAND...: runs COMMAND with its output in build-release/NAME.log,
# which is shown when it fails.
step() {
  name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 || {
    tail -n 30 "$work/$name.log" >&2
    echo "release.sh: $name failed; see $work/$name.log" >&2
    exit 1
  }
}
# crlf IN OUT: IN with Windows line ends.
crlf() { sed 's/$/\r/' "$1" >"$2"; }

echo "release.sh: Linux ($arch)" >&2
# Debian's build flags (hardening, the source folder mapped away) plus the
# build folder mapped away, so no path of this machine enters the program.
cd "$source"
cflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$work=."
step configure cmake -S "$source" -B "$work/linux" -DVELDRANE_ISSUE="$issue" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF \
  -DVELDRANE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
step build cmake --build "$work/linux" -j "$jobs"
(cd "$work/linux" && step cpack cpack -G DEB -B "$work/deb")
cp "$work/deb/veldrane_${version}_$arch.deb" "$dist/"
tree=$work/tarball/veldrane-$version-linux-$(uname -m)
step install cmake --install "$work/linux" --prefix "$tree" --strip
# The licence's whole text, which a Debian system has in common-licenses.
cp /usr/share/common-licenses/GPL-2 "$tree/share/doc/veldrane/COPYING"
make_tar_gz "$tree" "$dist/$(basename "$tree").tar.gz"

echo "release.sh: Linux (arm64)" >&2
# The same package and tree for 64-bit ARM, cross-built by
# scripts/build-arm64.sh with Debian's flags for that architecture.
arm64=$work/linux-arm64
arm64_flags() { DEB_HOST_ARCH=arm64 dpkg-buildflags --get "$1"; }
step arm64 "$source/scripts/build-arm64.sh" "$arm64" -DVELDRANE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(arm64_flags CXXFLAGS) $(arm64_flags CPPFLAGS) -ffile-prefix-map=$work=." \
  -DCMAKE_EXE_LINKER_FLAGS="$(arm64_flags LDFLAGS)"
(cd "$arm64" && step cpack-arm64 cpack -G DEB -B "$work/deb-arm64")
cp "$work/deb-arm64/veldrane_${version}_arm64.deb" "$dist/"
tree=$work/tarball/veldrane-$version-linux-aarch64
step install-arm64 cmake --install "$arm64" --prefix "$tree" --strip
cp /usr/share/common-licenses/GPL-2 "$tree/share/doc/veldrane/COPYING"
make_tar_gz "$tree" "$dist/$(basename "$tree").tar.gz"

echo "release.sh: Windows" >&2
step windows "$source/scripts/build-windows.sh"
exe=$source/build-windows/veldrane.exe
windows=$work/windows/veldrane-$version-windows-i686
mkdir -p "$windows"
cp "$exe" "$windows/veldrane.exe"
released=$(sed -n 's/^release_date *= *//p' "$issue/world/issue.txt")
sed -e "s/@VERSION@/$version/g" -e "s/@ISSUE@/$(cover_value release.issue)/g" -e "s/@RELEASED@/$released/g" \
  "$source/packaging/README-windows.txt" >"$work/windows/README.txt"
crlf "$work/windows/README.txt" "$windows/README.txt"
crlf /usr/share/common-licenses/GPL-2 "$windows/COPYING.txt"
make_zip "$windows" "$dist/$(basename "$windows").zip"

echo "release.sh: the libretro core" >&2
# libretro_zip FILE SYSTEM: the core FILE and the .info its build wrote beside it in
# veldrane_libretro-VERSION-SYSTEM.zip. The Linux core is stripped here; the
# DLL was at its link, and strip would stamp it with the time.
libretro_zip() {
  core=$work/libretro/veldrane_libretro-$version-$2
  mkdir -p "$core"
  case $1 in
    *.so) strip --strip-unneeded -o "$core/$(basename "$1")" "$1" ;;
    *) cp "$1" "$core/" ;;
  esac
  cp "$(dirname "$1")/veldrane_libretro.info" "$core/"  # the build's, with the issue's name
  make_zip "$core" "$dist/$(basename "$core").zip"
}
libretro_zip "$work/linux/veldrane_libretro.so" "linux-$(uname -m)"
libretro_zip "$source/build-windows/veldrane_libretro.dll" windows-i686

echo "release.sh: the browser" >&2
step web "$source/scripts/build-web.sh"
web=$dist/veldrane-$version-web
mkdir -p "$web"
# What the page loads, as the browser build leaves it at the top of its
# folder (and its icons, when it has them); none of CMake's own files.
for f in "$source/build-web"/*; do
  case $(basename "$f") in
    compile_commands.json) ;;
    *.html|*.js|*.wasm|*.webmanifest|*.json|*.png|*.ico|*.svg|*.css) [ -f "$f" ] && cp "$f" "$web/" ;;
  esac
done
[ -d "$source/build-web/icons" ] && cp -r "$source/build-web/icons" "$web/"
# The issue as text beside the page: text/index.html and text/issue.txt.
[ -d "$source/build-web/text" ] && cp -r "$source/build-web/text" "$web/"
if [ -f "$web/veldrane.html" ]; then
  cp "$web/veldrane.html" "$dist/veldrane-$version.html"
fi
make_zip "$web" "$dist/$(basename "$web").zip"

cd "$dist"
find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS
echo "release.sh: dist/ of commit $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):" >&2
cat SHA256SUMS
