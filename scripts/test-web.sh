#!/bin/sh
# test-web.sh: builds the page (scripts/build-web.sh, quick when nothing
# changed), then serves it on 127.0.0.1 and checks a whole run in headless
# Chromium (scripts/web_check.py), and the one-file page in Chromium and in
# Firefox ESR (on a private Xvfb, screenshot by ImageMagick's import); the
# issue as text (the text layer, the page's address, the text view, axe-core
# on the page and the text edition, html-validate on the edition).
# Screenshots of each step go to build-web/screenshots/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
# The check counts the page's presents: a build with the test hooks.
VELDRANE_TEST_HOOKS=ON "$here/build-web.sh"
"$here/apt-install.sh" chromium firefox-esr imagemagick
# axe-core, html-validate and Lighthouse from the npm registry, kept beside
# the build (VELDRANE_WEB_TOOLS names another folder for them).
tools=${VELDRANE_WEB_TOOLS:-$root/build-web/npm}
"$here/web-tools.sh" "$tools"
# The text edition is valid HTML.
"$tools/node_modules/.bin/html-validate" "$root/build-web/text/index.html"
echo "text edition: html-validate finds nothing in build-web/text/index.html"
exec python3 "$here/web_check.py" "$root/build-web" "$root/assets/art/generated/skin_grunge.png" \
  "$root/build-web/screenshots" "$tools"
