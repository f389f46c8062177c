#!/bin/sh
# build-web.sh: builds the issue as a web page into build-web/ (index.html,
# index.js, index.wasm, with its icons, manifest and service worker sw.js;
# and veldrane.html, the whole page in one file), from nothing on Debian 12:
# installs what is missing,
# builds libopenmpt and libsidplayfp for WebAssembly once into the cache
# (${VELDRANE_CACHE:-~/.cache/veldrane}/wasm/, scripts/port-libraries.sh),
# builds the host tools natively and imports them, then builds the page. A
# second run reuses the cache and rebuilds only what changed. Serve the page with scripts/serve-web.sh.
# VELDRANE_TEST_HOOKS=ON builds the page the browser check needs (test-web.sh).
# VELDRANE_ISSUE names the issue folder to build (assets/ by default).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=$root/build-web
issue=$(cd "${VELDRANE_ISSUE:-$root/assets}" && pwd)

"$here/setup.sh"  # the native build, for the host tools
"$here/apt-install.sh" emscripten
# Debian's emscripten 3.1.6 runs its tools with whatever node is first on
# PATH; a newer node than Debian's needs these to find acorn and to let
# autoconf's test programs run.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

. "$here/port-libraries.sh"
# Another emscripten builds the libraries anew, into a prefix of its own.
port_target=wasm/emscripten-$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
port_label=WebAssembly port_configure=emconfigure port_make="emmake make" port_cmake="emcmake cmake"
port_libraries libopenmpt libsidplayfp

# The programs that make the assets run here, so they are built natively.
cmake -S "$root" -B "$out/host-tools" -DVELDRANE_ISSUE="$issue" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF -DVELDRANE_BENCH=OFF >/dev/null
cmake --build "$out/host-tools" -j"$port_jobs" --target host_tools

# The page. pkg-config and CMake look for the libraries only in the cache.
port_cmake_cache "$out"
# The checkout's and the cache's paths mapped away, as in the libraries.
map="-ffile-prefix-map=$root=/veldrane $port_map"
PKG_CONFIG_LIBDIR=$port_prefix/lib/pkgconfig \
  emcmake cmake -S "$root" -B "$out" -DVELDRANE_ISSUE="$issue" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$map" \
    -DCMAKE_CXX_FLAGS="$map" \
    -DVELDRANE_HOST_TOOLS="$out/host-tools/veldrane-host-tools.cmake" \
    -DVELDRANE_TEST_HOOKS="${VELDRANE_TEST_HOOKS:-OFF}" \
    -DCMAKE_FIND_ROOT_PATH="$port_prefix" >/dev/null
cmake --build "$out" -j"$port_jobs"
echo "The page: $out/index.html (serve it with scripts/serve-web.sh); in one file: $out/veldrane.html"
