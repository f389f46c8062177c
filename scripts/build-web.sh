#!/bin/sh
# build-web.sh: builds the issue as a web page into build-web/ (index.html,
# index.js, index.wasm), from nothing on Debian 12: installs what is missing,
# builds libopenmpt and libsidplayfp for WebAssembly once into the cache
# (${VELDRANE_CACHE:-~/.cache/veldrane}/wasm/), builds the host tools natively
# and imports them, then builds the page. A second run reuses the cache and
# rebuilds only what changed. Serve the page with scripts/serve-web.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=$root/build-web
jobs=8
cache=${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane}

"$here/setup.sh"  # the native build, for the host tools
"$here/apt-install.sh" emscripten
# Debian's emscripten 3.1.6 runs its tools with whatever node is first on
# PATH; a newer node than Debian's needs these to find acorn and to let
# autoconf's test programs run.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

emscripten_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
# Bump the recipe when the flags below change: the cache then builds anew.
libs=$cache/wasm/emscripten-$emscripten_version-r1
mkdir -p "$libs"

# build_library NAME SOURCE CONFIGURE_FLAGS...: NAME's static library and
# headers in $libs/NAME, built once from a copy of SOURCE (the unpacked
# source stays clean for the other ports).
build_library() {
  name=$1 source=$2
  shift 2
  [ -f "$libs/$name/.done" ] && return 0
  echo "Building $name for WebAssembly (once; cached in $libs)" >&2
  work=$libs/.build-$name
  rm -rf "$work" "${libs:?}/$name"
  cp -a "$source" "$work"
  (cd "$work" &&
   emconfigure ./configure --prefix="$libs/$name" --disable-shared --enable-static "$@" \
     CFLAGS=-O2 CXXFLAGS=-O2 >build.log 2>&1 &&
   emmake make -j"$jobs" >>build.log 2>&1 &&
   make install >>build.log 2>&1) || { echo "build-web.sh: building $name failed; see $work/build.log" >&2; exit 1; }
  rm -rf "$work"
  touch "$libs/$name/.done"
}

sources=$("$here/third-party.sh" libopenmpt libsidplayfp)
openmpt_src=$(echo "$sources" | sed -n 1p)
sidplayfp_src=$(echo "$sources" | sed -n 2p)
(
  flock 9  # two builds sharing the cache take turns
  build_library libopenmpt "$openmpt_src" --disable-openmpt123 --disable-examples --disable-tests \
    --disable-doxygen-doc --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-pulseaudio --without-portaudio --without-portaudiocpp --without-sdl2 --without-sndfile --without-flac
  build_library libsidplayfp "$sidplayfp_src" --without-exsid --without-gcrypt
) 9>"$libs/.lock"

# The programs that make the assets run here, so they are built natively.
cmake -S "$root" -B "$out/host-tools" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF -DVELDRANE_BENCH=OFF >/dev/null
cmake --build "$out/host-tools" -j"$jobs" --target host_tools

# The page. pkg-config and CMake look for the libraries only in the cache.
PKG_CONFIG_LIBDIR=$libs/libopenmpt/lib/pkgconfig:$libs/libsidplayfp/lib/pkgconfig \
  emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DVELDRANE_HOST_TOOLS="$out/host-tools/veldrane-host-tools.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$libs/libopenmpt;$libs/libsidplayfp" >/dev/null
cmake --build "$out" -j"$jobs"
echo "The page: $out/index.html (serve it with scripts/serve-web.sh)"
