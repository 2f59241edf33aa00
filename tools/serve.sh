#!/usr/bin/env bash
# Serves the page's folder (dist/web, made by tools/web.sh) on this machine's loopback address,
# to look at it as a device sees it from a school's server: installable, and working on once
# the server is stopped. Python's own web server prints the address; Ctrl+C ends it.
#   tools/serve.sh [PORT]     (default 8032; 0 takes a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f dist/web/index.html ]; then
  echo "no dist/web/index.html: tools/web.sh makes it" >&2
  exit 1
fi
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory dist/web "${1:-8032}"
