#!/usr/bin/env bash
# The modules of package-lock.json beside this script, from npm, once for each version of that
# file: axe-core for every engine, puppeteer-core for Firefox. The page's tests need them (the
# npm_modules fixture); npm failing fails this test, with npm's reason.
set -euo pipefail
cd "$(dirname "$0")"
source ../../tools/config.sh
stamp=node_modules/.tripart-package-lock.json
! cmp -s package-lock.json "$stamp" || exit 0
need_programs npm npm
log=$(mktemp)
trap 'rm -f "$log"' EXIT
limited "$install_limit" npm ci --no-audit --no-fund >"$log" 2>&1 || {
  echo "FAIL: npm could not install the page tests' modules: $(grep -m1 -iE '^npm (ERR|error)' "$log" || tail -n1 "$log")" >&2
  exit 1
}
cp package-lock.json "$stamp"
