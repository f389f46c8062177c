#!/bin/sh
# serve-web.sh [PORT]: serves the page that scripts/build-web.sh made in
# build-web/ on http://127.0.0.1:PORT/ (8041 by default), for this machine
# only. Stop it with Ctrl+C.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8041}
[ -f "$root/build-web/index.html" ] || { echo "serve-web.sh: no page yet; run scripts/build-web.sh" >&2; exit 1; }
echo "The issue: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web"
