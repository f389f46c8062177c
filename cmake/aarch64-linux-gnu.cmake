# Cross build for Linux on 64-bit ARM with Debian's crossbuild-essential-arm64
# against the arm64 libraries installed beside the machine's own (multiarch:
# /usr/lib/aarch64-linux-gnu, found through aarch64-linux-gnu-pkg-config).
# scripts/build-arm64.sh installs both and builds with this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")

# Libraries, headers and CMake packages from the cross compiler's root and
# the arm64 multiarch folders (CMAKE_LIBRARY_ARCHITECTURE), never the build
# machine's own; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The tests' programs run here under user-mode QEMU (Debian's
# qemu-user-static); the arm64 loader and libraries are where it looks.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
