#!/usr/bin/env bash
# Runs a Qt Test program under Wine and shows what it reports: once the Windows platform is up,
# a test's standard output does not reach the terminal under Wine, so the report goes through
# a file. The display is at the density --dpi gives (Wine's LogPixels, as Windows' display
# scaling sets it: 120 is 125 %, 144 is 150 %), else at 96 (100 %): set by every test for
# itself, since a test ended at its time limit restores nothing; so is Qt's own scale factor.
#   wineqtest.sh [--dpi DPI] PROGRAM [ARGUMENT...]
# The program's time limit is CTest's (TIMEOUT), which ends it and every process it started,
# the X session too (tools/xsession.sh, one for each test).
set -euo pipefail
[ -n "${TRIPART_XSESSION:-}" ] || exec "$(dirname "$0")/../../tools/xsession.sh" "$0" "$@"
source "$(dirname "$0")/../../tools/config.sh"
dpi=96
if [ "${1:-}" = --dpi ]; then
  dpi=$2
  shift 2
fi
program=$1
shift
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
wine_dpi "$dpi"
# Wine keeps Qt's variables (QT_*) of the Unix environment from Windows programs: a test's
# QT_SCALE_FACTOR reaches the program through the user's environment in the registry, which
# Wine reads at each program's start; set or removed by every test for itself, as the density.
if [ -n "${QT_SCALE_FACTOR:-}" ]; then
  wine_said "QT_SCALE_FACTOR could not be handed to Wine" \
    limited 60 "$WINE" reg add 'HKCU\Environment' /v QT_SCALE_FACTOR /d "$QT_SCALE_FACTOR" /f
else
  limited 60 "$WINE" reg delete 'HKCU\Environment' /v QT_SCALE_FACTOR /f >/dev/null 2>&1 || true
fi
status=0
"$WINE" "$program" -o "Z:${report//\//\\},txt" "$@" || status=$?
cat "$report"
exit "$status"
