# Cross build for 32-bit Windows with Debian's mingw-w64 (posix threads, for
# std::thread). VELDRANE_TARGET_PREFIX is where scripts/build-windows.sh
# installs the static libraries built for the target; pkg-config sees only
# that prefix, always with --static (scripts/target-pkg-config.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELDRANE_TARGET_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${VELDRANE_TARGET_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{VELDRANE_TARGET_PREFIX} ${VELDRANE_TARGET_PREFIX})
set(PKG_CONFIG_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/../scripts/target-pkg-config.sh CACHE FILEPATH "")

# One executable that needs only Windows' own DLLs: the C++ runtime and
# winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Release executables without their symbol tables.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
