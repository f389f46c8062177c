#!/bin/sh
# build-arm64.sh [BUILD [CMAKE_OPTION...]]: builds the program for Linux on
# 64-bit ARM on a Debian 12 machine, BUILD/veldrane (BUILD is build-arm64 by
# default), and there also the core's tests, BUILD/tests/veldrane_tests, which
# scripts/test-arm64.sh runs under QEMU. CMAKE_OPTIONs go to the cross
# build's configuration (the release turns the tests off and sets its flags).
#
# It adds Debian's arm64 architecture to dpkg (multiarch), installs the cross
# compiler (crossbuild-essential-arm64), user-mode QEMU and the arm64 builds of
# SDL2, libopenmpt, libsidplayfp, X11 and GoogleTest beside the machine's own,
# builds the asset tools natively (BUILD/host) and then the program with
# cmake/aarch64-linux-gnu.cmake. A second run installs nothing.
# VELDRANE_ISSUE names the issue folder to build (assets/ by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
issue=$(cd "${VELDRANE_ISSUE:-$root/assets}" && pwd)
cd "$root"
build=$root/build-arm64
if [ $# -gt 0 ]; then
  build=$1
  shift
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/setup.sh
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "build-arm64: adding the arm64 architecture to dpkg" >&2
  $sudo dpkg --add-architecture arm64
fi
./scripts/apt-install.sh crossbuild-essential-arm64 qemu-user-static \
  libsdl2-dev:arm64 libopenmpt-dev:arm64 libsidplayfp-dev:arm64 libx11-dev:arm64 libgtest-dev:arm64

# The programs that make the assets run here, so they are built natively.
cmake -S . -B "$build/host" -DVELDRANE_ISSUE="$issue" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=OFF -DVELDRANE_BENCH=OFF
cmake --build "$build/host" -j "$jobs" --target host_tools

cmake -S . -B "$build" -DVELDRANE_ISSUE="$issue" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DVELDRANE_HOST_TOOLS="$build/host/veldrane-host-tools.cmake" -DCMAKE_BUILD_TYPE=Release -DVELDRANE_TESTS=ON "$@"
cmake --build "$build" -j "$jobs"
echo "$build/veldrane"
