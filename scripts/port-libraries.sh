# port-libraries.sh, sourced by the port scripts beside it (build-windows.sh,
# build-web.sh): builds the libraries a port links (sdl2, libopenmpt,
# libsidplayfp, unpacked by scripts/third-party.sh) static for the port's
# target and installs them into the cache, once.
#
# The port sets, after sourcing this file:
#   port_target  the target's folder in the cache (the prefix is
#                $port_cache/$port_target, the build folders
#                $port_cache/build/$port_target)
#   port_label   the target as the messages name it
# and where the target needs it:
#   port_configure       the command that runs a configure script (emconfigure)
#   port_host_options    the configure options that choose the target's compilers
#   port_make            the make command (emmake make)
#   port_cmake           the command that configures a CMake build (emcmake cmake)
#   port_toolchain       a CMake toolchain file; it is given the prefix as
#                        VELDRANE_TARGET_PREFIX, and its content is part of
#                        the target's way of building
# and then calls port_libraries NAME...
#
# A library is built again exactly when its source folder, its recipe below or
# the target's way of building changed: the stamp .built/NAME in the prefix
# records all three and is written only once the library is installed. A
# build installs into a staging folder first and replaces the files of the
# previous build (listed in .built/NAME.files) only when it has succeeded. A
# failed build keeps its folder and names its log. Ports sharing the cache
# take turns through a lock on the prefix.

port_scripts=$(cd "$(dirname "$0")" && pwd)
port_cache=${VELDRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/veldrane}
# JOBS limits the parallel jobs (default: every core, at most 8).
port_jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$port_jobs" -gt 8 ] && port_jobs=8
port_configure="" port_host_options="" port_make=make port_cmake=cmake port_toolchain=""

# The cache's path (the libraries' sources, build folders and installed
# headers) is mapped to one fixed name in all that is compiled, in file names
# kept for assertions (__FILE__) as in any debug information: the files then
# hold the same bytes wherever the cache is, and no builder's home.
port_map="-ffile-prefix-map=$port_cache=/veldrane-cache"
# -O2 and no -g: with debug information the Windows exe grows to 100 MB.
port_cflags="-O2 $port_map"
port_cmake_cflags="-DNDEBUG $port_map"

# port_recipe NAME: sets kind (cmake or configure) and options for NAME.
port_recipe() {
  case $1 in
    sdl2)
      kind=cmake
      # (CMAKE_C_FLAGS is port_cmake_cflags, given by port_build_cmake.)
      options="-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_JOYSTICK=OFF
        -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_VULKAN=OFF" ;;
    libopenmpt)
      kind=configure
      options="--disable-shared --enable-static --without-zlib --without-mpg123
        --without-ogg --without-vorbis --without-vorbisfile --without-portaudio --without-portaudiocpp
        --without-pulseaudio --without-sdl2 --without-sndfile --without-flac --disable-openmpt123
        --disable-examples --disable-tests --disable-doxygen-doc" ;;
    libsidplayfp)
      # (--disable-tests would turn libsidplayfp's tests on: it is left out.)
      kind=configure
      options="--disable-shared --enable-static --without-exsid --without-gcrypt" ;;
  esac
}

# port_build_configure / port_build_cmake: configure and build $src in
# $build/tree (out of the source tree, which stays clean for the other ports)
# and install it into $build/stage. (Called from a condition, where set -e
# does not reach: each step chains with &&.)
port_build_configure() {
  mkdir -p "$build/tree" &&
    (cd "$build/tree" &&
     $port_configure "$src/configure" --prefix="$port_prefix" $port_host_options $options \
       CFLAGS="$port_cflags" CXXFLAGS="$port_cflags" &&
     $port_make -j"$port_jobs" &&
     $port_make install DESTDIR="$build/stage")
}
port_build_cmake() {
  set --
  if [ -n "$port_toolchain" ]; then
    set -- -DCMAKE_TOOLCHAIN_FILE="$port_toolchain" -DVELDRANE_TARGET_PREFIX="$port_prefix"
  fi
  $port_cmake -S "$src" -B "$build/tree" "$@" -DCMAKE_INSTALL_PREFIX="$port_prefix" $options \
    -DCMAKE_C_FLAGS="$port_cmake_cflags" &&
    cmake --build "$build/tree" -j "$port_jobs" &&
    DESTDIR="$build/stage" cmake --install "$build/tree"
}

# port_library NAME SOURCE: NAME built from SOURCE into the prefix, unless the
# prefix holds that very build.
port_library() {
  src=$2
  port_recipe "$1"
  stamp=$port_prefix/.built/$1
  recipe="$src $kind $options $port_cflags $port_cmake_cflags $port_configure $port_host_options $port_make $port_cmake"
  [ -n "$port_toolchain" ] && recipe="$recipe $(cksum <"$port_toolchain")"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && return 0
  echo "Building $1 for $port_label (once; cached in $port_prefix)" >&2
  build=$port_cache/build/$port_target/$1
  rm -rf "$build"
  mkdir -p "$build" "$port_prefix/.built"
  if ! "port_build_$kind" >"$build/build.log" 2>&1; then
    echo "$(basename "$0"): building $1 failed; see $build/build.log" >&2
    exit 1
  fi
  # The new files replace the previous build's, stale ones included.
  rm -f "$stamp"
  if [ -f "$stamp.files" ]; then
    while IFS= read -r file; do rm -f "$port_prefix/$file"; done <"$stamp.files"
  fi
  (cd "$build/stage$port_prefix" && find . ! -type d) >"$stamp.files"
  cp -a "$build/stage$port_prefix/." "$port_prefix/"
  echo "$recipe" >"$stamp"
  rm -rf "$build"
}

# port_cmake_cache FOLDER: CMake keeps pkg-config's answers in its cache, so
# a build folder last configured for another prefix (another VELDRANE_CACHE)
# starts from a fresh one.
port_cmake_cache() {
  [ "$(cat "$1/.target-prefix" 2>/dev/null)" = "$port_prefix" ] || rm -f "$1/CMakeCache.txt"
  mkdir -p "$1"
  echo "$port_prefix" >"$1/.target-prefix"
}

# port_libraries NAME...: each named library built for the target, in order.
port_libraries() {
  port_prefix=$port_cache/$port_target
  sources=$("$port_scripts/third-party.sh" "$@")
  mkdir -p "$port_prefix"
  (
    flock 9
    for name; do
      port_library "$name" "$(echo "$sources" | head -n 1)"
      sources=$(echo "$sources" | tail -n +2)
    done
  ) 9>"$port_prefix/.lock"
}
