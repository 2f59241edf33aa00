#!/usr/bin/env bash
# How this project starts Wine, in one place: sourced by the test command, tools/windows.sh,
# tools/xsession.sh and the Windows tests; run as a command, it is the Windows builds' emulator
# (cmake/mingw.cmake).
#   tools/wine.sh ARCH PROGRAM [ARGUMENT...]   runs PROGRAM with WINE, or else ARCH's loader
#   wine_loader ARCH          the loader of ARCH's programs (i686 or i386, x86_64 or amd64)
#   wine_env ARCH [PREFIX]    exports WINE, WINEPREFIX (this checkout's build-win-ARCH/wine
#                             unless given), WINELOADER for 64-bit programs
#   wine_server_start         one Wine server for WINEPREFIX, up until wine_server_stop
#   wine_dpi DPI              Windows' display scaling as Wine keeps it (96 is 100 %, 120 is
#                             125 %, 144 is 150 %, 192 is 200 %)
# Sourcing it exports WINEDEBUG and WINEDLLOVERRIDES (no debug output, no .NET or HTML engine to
# install into a new prefix) and WINE (Debian's wine script unless set).
source "$(dirname "${BASH_SOURCE[0]}")/config.sh"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=} WINE=${WINE:-wine}

# Debian's wine script takes the 32-bit loader whenever wine32 is installed, so 64-bit programs
# are started by the 64-bit loader itself.
wine_loader() {
  case $1 in
  i686 | i386) echo /usr/lib/wine/wine ;;
  x86_64 | amd64) echo /usr/lib/wine/wine64 ;;
  *) echo "no such architecture: $1" >&2; return 2 ;;
  esac
}

# The prefix is this checkout's own, in its build folder: a prefix in the machine's cache would
# be shared by every checkout, and ending a test session stops the prefix's server
# (wineserver -k), with any program of another run still using it.
wine_env() {
  export WINE WINEPREFIX=${2:-$tripart_top/build-win-$1/wine}
  WINE=$(wine_loader "$1")
  [ "$1" = i686 ] || export WINELOADER=$WINE
}

# One server for all of a session's programs: a server per program, starting while the last one
# shuts down, drops the connection now and then, and services a program started would hold on
# to its output. The first program makes the prefix.
wine_server_start() {
  mkdir -p "$WINEPREFIX"
  limited 60 wineserver -k 2>/dev/null || true
  limited 60 wineserver -p
  limited 300 "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
}
wine_server_stop() {
  limited 60 wineserver -k 2>/dev/null || true
}

wine_dpi() {
  limited 60 "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ $# -ge 2 ] || { echo "usage: $0 i686|x86_64 PROGRAM [ARGUMENT...]" >&2; exit 2; }
  [ "$WINE" != wine ] || wine_env "$1" "${WINEPREFIX:-}"
  shift
  exec "$WINE" "$@"
fi
