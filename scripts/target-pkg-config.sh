#!/bin/sh
# pkg-config for a cross build: the .pc files of the target prefix only
# ($VELDRANE_TARGET_PREFIX, set by the toolchain file), and always the static
# link line, whose private libraries (libopenmpt's -lrpcrt4, SDL's system
# libraries) the target's single executable needs.
set -eu
: "${VELDRANE_TARGET_PREFIX:?the target prefix is not set}"
PKG_CONFIG_LIBDIR=$VELDRANE_TARGET_PREFIX/lib/pkgconfig PKG_CONFIG_PATH= PKG_CONFIG_SYSROOT_DIR= \
  exec pkg-config --static "$@"
