#!/bin/sh
# Builds the program for 32-bit Windows on Debian 12: build-windows/veldrane.exe,
# one static executable that needs only Windows' own DLLs.
#
# From nothing it installs the mingw-w64 cross compiler, unpacks SDL2,
# libopenmpt and libsidplayfp (scripts/third-party.sh), builds them static
# for the target into the cache (${VELDRANE_CACHE:-~/.cache/veldrane}/i686-w64-mingw32),
# builds the host tools natively (build-windows/host) and then the program
# with cmake/mingw-i686.cmake. A second run reuses the libraries in the cache.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
target=i686-w64-mingw32
cache=${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane}
prefix=$cache/$target
builds=$cache/build/$target
toolchain=$root/cmake/mingw-i686.cmake
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

./scripts/setup.sh
./scripts/apt-install.sh g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev make
set -- $(./scripts/third-party.sh sdl2 libopenmpt libsidplayfp)
sdl2_src=$1 libopenmpt_src=$2 libsidplayfp_src=$3

# What the libraries are built with; a change here rebuilds them.
# -O2 and no -g: with debug information the exe grows to 100 MB.
cross_env="CC=$target-gcc-posix CXX=$target-g++-posix CFLAGS=-O2 CXXFLAGS=-O2"
sdl2_options="-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS=-DNDEBUG -DSDL_SHARED=OFF -DSDL_STATIC=ON
  -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF
  -DSDL_SENSOR=OFF -DSDL_VULKAN=OFF"
libopenmpt_options="--disable-shared --enable-static --without-zlib --without-mpg123
  --without-ogg --without-vorbis --without-vorbisfile --without-portaudio --without-portaudiocpp
  --without-pulseaudio --without-sdl2 --without-sndfile --without-flac --disable-openmpt123
  --disable-examples --disable-tests --disable-doxygen-doc"
# (--disable-tests would turn libsidplayfp's tests on: it is left out.)
libsidplayfp_options="--disable-shared --enable-static --without-exsid --without-gcrypt"

# build_cmake SOURCE BUILD OPTIONS / build_configure SOURCE BUILD OPTIONS:
# build and install into the target prefix.
build_cmake() {
  cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELDRANE_TARGET_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $3
  cmake --build "$2" -j "$jobs"
  cmake --install "$2"
}
build_configure() {
  (cd "$2" && env $cross_env "$1/configure" --host=$target --prefix="$prefix" $3 &&
    make -j "$jobs" && make install)
}

# library NAME KIND SOURCE OPTIONS: builds NAME unless the prefix holds that
# very build; the stamp records the source folder and the options.
library() {
  stamp=$prefix/.built/$1
  recipe="$3 $cross_env $4"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    return 0
  fi
  echo "Building $1 for $target" >&2
  rm -rf "${builds:?}/$1"
  mkdir -p "$builds/$1" "$prefix/.built"
  "build_$2" "$3" "$builds/$1" "$4"
  echo "$recipe" >"$stamp"
}

library sdl2 cmake "$sdl2_src" "$sdl2_options"
library libopenmpt configure "$libopenmpt_src" "$libopenmpt_options"
library libsidplayfp configure "$libsidplayfp_src" "$libsidplayfp_options"

# The programs that make the assets run here, so they are built natively.
cmake -S . -B build-windows/host -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF -DVELDRANE_BENCH=OFF
cmake --build build-windows/host -j "$jobs" --target host_tools

# pkg-config's answers stay in CMake's cache: another target prefix (another
# VELDRANE_CACHE) needs a fresh one.
grep -qsxF "VELDRANE_TARGET_PREFIX:PATH=$prefix" build-windows/CMakeCache.txt ||
  rm -f build-windows/CMakeCache.txt
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELDRANE_TARGET_PREFIX:PATH="$prefix" \
  -DVELDRANE_HOST_TOOLS="$root/build-windows/host/veldrane-host-tools.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j "$jobs" --target veldrane
echo "$root/build-windows/veldrane.exe"
