#!/usr/bin/env bash
# Runs a Qt Test program under Wine and shows what it reports: once the Windows platform is up,
# a test's standard output does not reach the terminal under Wine, so the report goes through
# a file. With --dpi the display is at that density (Wine's LogPixels, as Windows' display
# scaling sets it: 120 is 125 %, 144 is 150 %), and 96 again after.
#   wineqtest.sh [--dpi DPI] PROGRAM [ARGUMENT...]
# The program's time limit is CTest's (TIMEOUT), which ends it and every process it started.
set -euo pipefail
source "$(dirname "$0")/../../tools/config.sh"
dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=$2
  shift 2
fi
program=$1
shift
report=$(mktemp --suffix=.txt)
cleanup() {
  [ -z "$dpi" ] || wine_dpi 96
  rm -f "$report"
}
trap cleanup EXIT
[ -z "$dpi" ] || wine_dpi "$dpi"
status=0
"$WINE" "$program" -o "Z:${report//\//\\},txt" "$@" || status=$?
cat "$report"
exit "$status"
