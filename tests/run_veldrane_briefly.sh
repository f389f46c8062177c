#!/bin/sh
# The real program on SDL's dummy screen and sound: it must open, run its
# loops and end with status 0 when asked to terminate.
set -u
program=$1
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "veldrane ended by itself with status $?" >&2
  exit 1
fi
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "veldrane ended with status $status after SIGTERM" >&2; exit 1; }
