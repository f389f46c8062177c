#!/bin/sh
# Every C++ file of the tree in the style of .clang-format; with --fix,
# rewrites them in it instead of failing.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  exec clang-format -i $files
fi
exec clang-format --dry-run --Werror $files
