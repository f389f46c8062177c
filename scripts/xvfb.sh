# A private X server for a script. The caller names this folder, then sources
# it (a sourced script cannot tell where it lies: its $0 is the caller's, or
# `sh` under `sh -c`):
#   xvfb_scripts=$root/scripts; . "$xvfb_scripts/xvfb.sh"
# It defines
#   start_xvfb WIDTHxHEIGHT   starts Xvfb on a display number no one else
#                             uses, waits until it answers and exports DISPLAY
#   stop_xvfb                 ends it (also safe when none runs)
# Xvfb is installed (by apt-install.sh beside it) when it is missing. The
# caller's EXIT trap should call stop_xvfb; xvfb_pid holds the server's
# process id while it runs.
[ -f "${xvfb_scripts:-}/apt-install.sh" ] || {
  echo "xvfb.sh: set xvfb_scripts to the scripts folder before sourcing it" >&2
  exit 1
}
xvfb_pid=""
xvfb_number_file=""

start_xvfb() {
  command -v Xvfb >/dev/null || "$xvfb_scripts/apt-install.sh" xvfb >/dev/null
  xvfb_number_file=$(mktemp)
  # Xvfb picks the display number and writes it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset 3>"$xvfb_number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ ! -s "$xvfb_number_file" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "Xvfb did not answer within 30 s" >&2; return 1; }
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$xvfb_number_file")
  export DISPLAY
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
  [ -n "$xvfb_number_file" ] && rm -f "$xvfb_number_file"
  xvfb_number_file=""
}
