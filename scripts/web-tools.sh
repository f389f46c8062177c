#!/bin/sh
# web-tools.sh DIR: the browser check's helpers from the npm registry, at
# fixed versions, into DIR/node_modules (under the build tree; nothing of
# them is committed): axe-core for the accessibility audits, html-validate
# for the text edition's markup, and Lighthouse for scripts/lighthouse.sh.
# A second run with everything in place does nothing.
set -eu
dir=$1
mkdir -p "$dir"
want="axe-core@4.14.1 html-validate@9.7.1 lighthouse@12.2.3"
stamp="$dir/installed"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && exit 0
command -v npm >/dev/null || "$(dirname "$0")/apt-install.sh" npm
# shellcheck disable=SC2086
npm install --prefix "$dir" --no-audit --no-fund --no-save --loglevel=error $want
echo "$want" >"$stamp"
