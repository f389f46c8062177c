#!/bin/sh
# Renders each XM module once through xmp into a WAV file and measures it
# with sox: length, peak and RMS level, the side level below the mid (stereo
# width), and the longest stretch of silence (below -60 dBFS) after the first
# sound. Used to check levels by ear and eye; assets/music/facts.txt holds the
# same measures (and the loudness range) of the reader's own player.
#   tools/music/xm/measure.sh [OUTDIR] [MODULE.xm ...]
set -eu
out=${1:-/tmp/xm-measure}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here"/../../../assets/music/xm/song*.xm
mkdir -p "$out"
printf '%-12s %8s %8s %8s %8s %8s\n' module seconds peak_dB rms_dB side_dB gap_s
for xm in "$@"; do
  name=$(basename "$xm" .xm)
  wav="$out/$name.wav"
  xmp --norc -q -d wav -o "$wav" "$xm" >/dev/null 2>&1
  stats=$(sox "$wav" -n stats 2>&1)
  len=$(echo "$stats" | awk '/^Length s/ {print $3}')
  peak=$(echo "$stats" | awk '/^Pk lev dB/ {print $4}')
  rms=$(echo "$stats" | awk '/^RMS lev dB/ {print $4}')
  mid=$(sox "$wav" -n remix 1v0.5,2v0.5 stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
  side=$(sox "$wav" -n remix 1v0.5,2v-0.5 stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
  width=$(echo "$side $mid" | awk '{printf "%.1f", $1 - $2}')
  # The longest run of samples (mixed to mono) below -60 dBFS after the first sound.
  gap=$(sox "$wav" -t dat -c 1 - 2>/dev/null | awk '
    /^;/ { next }
    { v = $2 < 0 ? -$2 : $2; if (v > 0.001) { started = 1; run = 0 } else if (started && ++run > max) max = run }
    END { printf "%.2f", max / 44100 }')
  printf '%-12s %8s %8s %8s %8s %8s\n' "$name" "$len" "$peak" "$rms" "$width" "$gap"
done
