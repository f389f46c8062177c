# Sourced by the scripts that watch a running program on a screen:
#   until_ok SECONDS COMMAND...   retries COMMAND once a second until it
#                                 succeeds, for at most SECONDS tries; prints
#                                 the last try's output (to standard error
#                                 when it never succeeded)
# The caller sets $out, the folder for the last try's output.
until_ok() {
  limit=$1
  shift
  while ! "$@" >"$out/last-check.txt" 2>&1; do
    limit=$((limit - 1))
    [ "$limit" -gt 0 ] || { cat "$out/last-check.txt" >&2; return 1; }
    sleep 1
  done
  cat "$out/last-check.txt"
}
