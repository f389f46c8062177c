#!/bin/sh
# Every C++ file of the tree in the style of .clang-format, and no line over
# 120 columns; with --fix, rewrites them in the style instead of failing (a
# line that stays too long, a comment, is left to its writer).
set -eu
cd "$(dirname "$0")/.."
# Tracked files and new ones not yet added (an ignored build tree is not).
files=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  exec clang-format -i $files
fi
clang-format --dry-run --Werror $files
# clang-format leaves comments as they are written (ReflowComments: false),
# so a long comment line passes it: the limit is checked here as well, in
# characters, as clang-format counts columns.
exec python3 -c '
import sys
limit = 120
too_long = []
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            width = len(line.rstrip("\n"))
            if width > limit:
                too_long.append(f"{name}:{number}: {width} columns, over {limit}")
for line in too_long:
    print(line, file=sys.stderr)
sys.exit(1 if too_long else 0)
' $files
