#!/usr/bin/env bash
# Runs a Windows program of this project under Wine: the Windows presets' emulator
# (CMAKE_CROSSCOMPILING_EMULATOR), through which CTest runs and lists the library's tests; and
# the prefix's one server for a test run (the wine fixture of tests/CMakeLists.txt).
#   wine.sh ARCH PROGRAM [ARGUMENT...]   the program, under tools/config.sh's program_limit
#   wine.sh ARCH --start | --stop        the prefix's server up until --stop, or gone
# The Wine the test command chose (WINE, WINEPREFIX: tools/test.sh's wine_ready) where it is
# set, else this machine's, in this checkout's prefix (tools/config.sh's wine_env).
# What the program writes reaches the caller through files: services Wine starts for it keep
# the output they were given open as long as the server runs, and a caller reading a pipe
# would wait for that.
set -euo pipefail
source "$(dirname "$0")/config.sh"
arch=${1:-}
shift || true
[ $# -gt 0 ] || { echo "usage: $0 i686|x86_64 PROGRAM [ARGUMENT...] | --start | --stop" >&2; exit 2; }
[ -n "${WINEPREFIX:-}" ] || wine_env "$arch"
# Wine makes a missing prefix, but not the folders above it.
mkdir -p "$WINEPREFIX"
case $1 in
--start) wine_said "Wine's server did not start in $WINEPREFIX" wine_server_start ;;
--stop) wine_server_stop ;;
*)
  out=$(mktemp)
  err=$(mktemp)
  trap 'rm -f "$out" "$err"' EXIT
  status=0
  limited "$program_limit" "$WINE" "$@" >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  exit "$status"
  ;;
esac
