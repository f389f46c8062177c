#!/bin/sh
# Builds the program for 32-bit Windows on Debian 12: build-windows/veldrane.exe,
# one static executable that needs only Windows' own DLLs, and the libretro
# core build-windows/veldrane_libretro.dll, static likewise.
#
# From nothing it installs the mingw-w64 cross compiler, unpacks SDL2,
# libopenmpt and libsidplayfp (scripts/third-party.sh), builds them static
# for the target into the cache (scripts/port-libraries.sh;
# ${VELDRANE_CACHE:-~/.cache/veldrane}/i686-w64-mingw32), builds the host
# tools natively (build-windows/host) and then the program with
# cmake/mingw-i686.cmake. A second run reuses the libraries in the cache.
# VELDRANE_ISSUE names the issue folder to build (assets/ by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
issue=$(cd "${VELDRANE_ISSUE:-$root/assets}" && pwd)
cd "$root"
toolchain=$root/cmake/mingw-i686.cmake

./scripts/setup.sh
./scripts/apt-install.sh g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev make
. ./scripts/port-libraries.sh
port_target=i686-w64-mingw32 port_label=i686-w64-mingw32 port_toolchain=$toolchain
port_host_options="--host=$port_target CC=$port_target-gcc-posix CXX=$port_target-g++-posix"
port_libraries sdl2 libopenmpt libsidplayfp

# The programs that make the assets run here, so they are built natively.
cmake -S . -B build-windows/host -DVELDRANE_ISSUE="$issue" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF -DVELDRANE_BENCH=OFF
cmake --build build-windows/host -j "$port_jobs" --target host_tools

port_cmake_cache build-windows
# The checkout's and the cache's paths mapped away, as in the libraries.
map="-ffile-prefix-map=$root=/veldrane $port_map"
cmake -S . -B build-windows -DVELDRANE_ISSUE="$issue" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELDRANE_TARGET_PREFIX:PATH="$port_prefix" \
  -DVELDRANE_HOST_TOOLS="$root/build-windows/host/veldrane-host-tools.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$map" -DCMAKE_CXX_FLAGS="$map"
cmake --build build-windows -j "$port_jobs" --target veldrane veldrane_libretro
echo "$root/build-windows/veldrane.exe"
echo "$root/build-windows/veldrane_libretro.dll"
