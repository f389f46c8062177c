#!/bin/sh
# measure-lighthouse.sh PAGE_DIR [PAGE]: Lighthouse's four scores for the page
# PAGE_DIR holds (what scripts/build-web.sh made; PAGE is index.html unless
# named, e.g. text/index.html), served on 127.0.0.1, desktop and mobile, with
# the machine's Chromium. Lighthouse 12.2.3 comes from the npm registry
# (scripts/web-tools.sh, into VELDRANE_WEB_TOOLS or build-web/npm); the full
# reports go to PAGE_DIR/lighthouse/. A measurement, not a test: the machine's
# other work moves the performance score.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
dir=$(cd "$1" && pwd)
page=${2:-index.html}
tools=${VELDRANE_WEB_TOOLS:-$root/build-web/npm}
"$here/web-tools.sh" "$tools"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir" >/dev/null 2>&1 &
server=$!
trap 'kill $server' EXIT
sleep 1
flags="--headless=new --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"  # Chromium runs no sandbox as root
mkdir -p "$dir/lighthouse"
for form in desktop mobile; do
  preset=""
  [ $form = desktop ] && preset="--preset=desktop"
  report="$dir/lighthouse/$(echo "$page" | tr / -)-$form.json"
  # shellcheck disable=SC2086
  CHROME_PATH=$(command -v chromium) node "$tools/node_modules/lighthouse/cli/index.js" \
    "http://127.0.0.1:$port/$page" $preset --quiet --output=json --output-path="$report" \
    --chrome-flags="$flags" --only-categories=performance,accessibility,best-practices,seo
  python3 - "$report" "$form" "$page" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
c = r["categories"]
scores = ", ".join(f"{c[k]['title']} {round(c[k]['score'] * 100) if c[k]['score'] is not None else '-'}"
                   for k in ("performance", "accessibility", "best-practices", "seo"))
failed = [a for k in ("accessibility", "seo", "best-practices") for a in (x["id"] for x in c[k]["auditRefs"])
          if r["audits"][a]["score"] is not None and r["audits"][a]["score"] < 1 and r["audits"][a]["scoreDisplayMode"] == "binary"]
applied = sum(1 for x in c["accessibility"]["auditRefs"] if r["audits"][x["id"]]["scoreDisplayMode"] in ("binary", "numeric"))
print(f"{sys.argv[3]} {sys.argv[2]}: {scores}; accessibility from {applied} audits; failing: {failed or 'none'}")
PY
done
