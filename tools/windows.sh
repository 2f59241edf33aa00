#!/usr/bin/env bash
# The Windows program, built here for 32-bit (i686) or 64-bit (x86_64) Windows: Debian's
# MinGW-w64 compiler, and GMP and a static Qt 5.15 cross-built from Debian's own sources
# (tools/wincross.sh, cached; the first Qt build takes long). Writes dist/tripart-<version>-win32
# or -win64 as a zip (the executable, a short read-me, the licences) and as a Windows Installer
# package (the same files, a Start-menu shortcut, an entry in the installed programs): the build
# preset winBITS_program (packaging/windows.cmake).
#   tools/windows.sh ARCH            build and package
#   tools/windows.sh ARCH --test     its stage of the test command instead: built, then its
#                                    tests under Wine in Xvfb (TRIPART_WINE_SHOTS=DIR keeps
#                                    screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
arch=${1:-}
arch_names "$arch" 2>/dev/null || { echo "usage: $0 i686|x86_64 [--test]" >&2; exit 2; }
[ "${2:-}" != --test ] || TRIPART_STAGES=$program_preset exec tools/test.sh
tools/deps.sh group native mingw$bits packaging
windows_build "$arch"
