#!/bin/sh
# test-web.sh: builds the page (scripts/build-web.sh, quick when nothing
# changed), then serves it on 127.0.0.1 and checks a whole run in headless
# Chromium (scripts/web_check.py), and the one-file page in Chromium and in
# Firefox ESR (on a private Xvfb, screenshot by ImageMagick's import).
# Screenshots of each step go to build-web/screenshots/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
# The check counts the page's presents: a build with the test hooks.
VELDRANE_TEST_HOOKS=ON "$here/build-web.sh"
"$here/apt-install.sh" chromium firefox-esr imagemagick
exec python3 "$here/web_check.py" "$root/build-web" "$root/assets/art/generated/skin_grunge.png" \
  "$root/build-web/screenshots"
