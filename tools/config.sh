# What the tools share, sourced by them: the project's version, the presets' build folders, the
# Windows architectures' names, the time limit of every program a test starts, and how this
# project starts Wine (its environment, each architecture's loader, the prefix, the server and
# the display scaling), in this one place.
#   build_limit, cross_limit, install_limit   the time limits of what is not a test
#   program_limit             the time limit of a program that does a test's whole work
#   cache_dir                 the project's cache folder, made where missing: the cross-builds
#                             (tools/wincross.sh), Debian's sources and a root of its packages,
#                             the compiler cache (tools/ccache.sh); TRIPART_CACHE sets it, else
#                             /var/cache/tripart for root, ~/.cache/tripart for others
#   project_version           the version in CMakeLists.txt's project() line
#   preset_dir PRESET         configures a configure preset, and prints its build folder;
#                             fails, printing nothing, where the configure failed
#   written_to                the build folder named in CMake's configure output (of a
#                             configure or a workflow preset) on standard input
#   host_tools                builds what the cross builds and the page run on this machine
#                             (the host-tools build preset); host_dir is its folder, exported
#                             as TRIPART_HOST_TOOLS for the cross builds' presets
#   emscripten_env            exports what Debian's emscripten needs
#   web_env                   exports what the web preset reads (TRIPART_WASM_GMP, GMP built
#                             for it by tools/wincross.sh, and host_tools' TRIPART_HOST_TOOLS)
#   windows_env ARCH          exports what the Windows program's presets read (TRIPART_WIN_GMP,
#                             TRIPART_WIN_QT from tools/wincross.sh, host_tools' TRIPART_HOST_TOOLS)
#   windows_build ARCH        the Windows program with its packages (the program_preset presets,
#                             GMP and Qt from tools/wincross.sh); build_dir is its folder
#   arch_names i686|x86_64    sets bits (32, 64), host (the MinGW-w64 target), pe_format
#                             (objdump's name), deb_arch (Debian's, for a root of its packages),
#                             library_preset and program_preset (the presets of the library's
#                             tests and of the program as Windows executables)
#   limited SECONDS PROGRAM...   runs PROGRAM under a time limit
#   need_programs GROUP PROGRAM...   fails naming the programs a test needs that are missing
#   wine_loader ARCH          the loader of ARCH's programs (i686 or i386, x86_64 or amd64)
#   wine_env ARCH [NAME]      exports WINE, WINEPREFIX (this checkout's build/wine-ARCH/NAME,
#                             NAME wine unless given), WINELOADER for 64-bit programs
#   wine_server_start         one Wine server for WINEPREFIX, up until wine_server_stop
#   wine_dpi DPI              Windows' display scaling as Wine keeps it (96 is 100 %, 120 is
#                             125 %, 144 is 150 %, 192 is 200 %)
# Sourcing it exports WINEDEBUG and WINEDLLOVERRIDES (no debug output, no .NET or HTML engine to
# install into a new prefix) and WINE (Debian's wine script unless set).

tripart_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The time limits, in seconds, of what the test command runs besides tests: configuring and
# building one preset (the sanitizer build on a busy 2-core machine takes about 15 min); one
# cross-built GMP or Qt (a static Qt took 55 min on a machine whose host took most of it);
# installing packages, npm's modules, a root of Debian's packages, or downloading a source.
build_limit=3600
cross_limit=7200
install_limit=1800
# The time limit of one program a test starts that does a test's whole work (a test program
# under Wine, the Windows program used as a person would, an installer run, Wine making a new
# prefix): a minute less than a CTest test has where it sets no limit of its own (the test
# presets' "timeout" in CMakePresets.json, which tests/CMakeLists.txt gives Wine's listing of
# the library's tests too). The inner limit must be the shorter: it is the one that names the
# program, and it ends all the program started, where CTest's ends only the test's own process.
while IFS= read -r preset_line; do
  [[ $preset_line =~ \"timeout\":\ *([0-9]+) ]] && program_limit=$((BASH_REMATCH[1] - 60)) && break
done <"$tripart_top/CMakePresets.json"
unset preset_line
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=} WINE=${WINE:-wine}

cache_dir() {
  local dir=${TRIPART_CACHE:-}
  if [ -z "$dir" ]; then
    if [ "$(id -u)" -eq 0 ]; then dir=/var/cache/tripart; else dir=${XDG_CACHE_HOME:-$HOME/.cache}/tripart; fi
  fi
  mkdir -p "$dir"
  echo "$dir"
}

project_version() {
  sed -n 's/^project(tripart VERSION \([0-9.]*\).*/\1/p' "$tripart_top/CMakeLists.txt"
}

# Called as `dir=$(preset_dir PRESET)`, where `set -e` does not reach: a failed configure is
# the assignment's status, and prints no folder to build in.
preset_dir() {
  local out
  out=$(limited "$build_limit" cmake --preset "$1") || return
  written_to <<<"$out"
}
# The build folder that CMake's configure output names; fails where it names none.
written_to() {
  sed -n 's/^-- Build files have been written to: //p' | tail -n1 | grep .
}

host_tools() {
  host_dir=$(preset_dir release)
  export TRIPART_HOST_TOOLS=$host_dir
  limited "$build_limit" cmake --build --preset host-tools
}

# Debian's emscripten finds the Node.js modules it needs (acorn) only in Debian's folder.
emscripten_env() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

web_env() {
  emscripten_env
  export TRIPART_WASM_GMP
  TRIPART_WASM_GMP=$("$tripart_top/tools/wincross.sh" wasm32 gmp | tail -n1)
  host_tools
}

windows_env() {
  export TRIPART_WIN_GMP TRIPART_WIN_QT
  TRIPART_WIN_GMP=$("$tripart_top/tools/wincross.sh" "$1" gmp | tail -n1)
  TRIPART_WIN_QT=$("$tripart_top/tools/wincross.sh" "$1" qt | tail -n1)
  host_tools
}

windows_build() {
  windows_env "$1"
  arch_names "$1"
  build_dir=$(preset_dir "$program_preset")
  limited "$build_limit" cmake --build --preset "$program_preset"
}

arch_names() {
  host=$1-w64-mingw32
  case $1 in
  i686) bits=32 pe_format=pei-i386 deb_arch=i386 ;;
  x86_64) bits=64 pe_format=pei-x86-64 deb_arch=amd64 ;;
  *) echo "no such architecture: $1 (i686 or x86_64)" >&2; return 2 ;;
  esac
  library_preset=win${bits}_library program_preset=win${bits}_program
}

# coreutils' timeout puts the program in a process group of its own and ends the whole group (a
# browser's or Wine's helpers too), with SIGKILL 10 s after SIGTERM for what ignores that. One
# that overran is named on standard error and in the file TRIPART_HUNG names (the stage
# runner's, for its summary), and the status is 124. One killed before its limit (status 137:
# SIGKILL from elsewhere, as the kernel's out-of-memory killer sends it) is named in the file
# TRIPART_KILLED names, as out of memory where the kernel's count of such kills grew, and keeps
# its status. A limit inside another must be the shorter: the inner timeout's group is out of
# the outer's reach. The program reads no input: outside the terminal's foreground group,
# reading it would stop the program until its limit.
limited() {
  local seconds=$1 status=0 name started=$SECONDS oom
  shift
  oom=$(oom_kills)
  timeout --kill-after=10 "$seconds" "$@" </dev/null || status=$?
  [ "$status" = 124 ] || [ "$status" = 137 ] || return "$status"
  name=$(basename "$1")
  [ $# -lt 2 ] || name="$name $(basename "$2")"
  if [ "$status" = 137 ] && [ $((SECONDS - started)) -lt "$seconds" ]; then
    name="$name ($(killed_how "$oom"))"
    echo "KILLED: $name" >&2
    [ -z "${TRIPART_KILLED:-}" ] || echo "$name" >>"$TRIPART_KILLED"
    return 137
  fi
  echo "TIMEOUT: $name did not end within $seconds s and was stopped" >&2
  [ -z "${TRIPART_HUNG:-}" ] || echo "$name ($seconds s)" >>"$TRIPART_HUNG"
  return 124
}
# How many processes the kernel has killed for want of memory since it started; and how a
# SIGKILL came, given that count from before.
oom_kills() {
  sed -n 's/^oom_kill //p' /proc/vmstat 2>/dev/null || true
}
killed_how() {
  if [ -n "$1" ] && [ "$(oom_kills)" -gt "$1" ]; then
    echo "killed: out of memory"
  else
    echo "killed by SIGKILL"
  fi
}

# A test's checker that is missing fails the test, naming the package group that brings it:
# a check left out without a word would pass as done.
#   need_programs GROUP PROGRAM...
need_programs() {
  local group=$1 program missing=()
  shift
  for program in "$@"; do
    command -v "$program" >/dev/null || missing+=("$program")
  done
  [ "${#missing[@]}" = 0 ] && return 0
  echo "FAIL: not installed: ${missing[*]} (tools/deps.sh group $group installs it)" >&2
  return 1
}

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
  export WINE WINEPREFIX=$tripart_top/build/wine-$1/${2:-wine}
  WINE=$(wine_loader "$1")
  [ "$1" = i686 ] || export WINELOADER=$WINE
}

# One server for all of a session's programs: a server per program, starting while the last one
# shuts down, drops the connection now and then, and services a program started would hold on
# to its output. The first program makes the prefix.
# A session's server is gone when the stop returns: the next session's server, started on the
# same prefix while the last one still shuts down, lost its first programs' connections now and
# then (a window test failing in its first seconds). What Wine says goes to a file, never to a
# pipe: the services its first program starts keep their output open as long as the server runs.
wine_server_start() {
  mkdir -p "$WINEPREFIX"
  wine_server_stop
  limited 60 wineserver -p
  wine_said "Wine does not start in $WINEPREFIX" limited "$program_limit" "$WINE" cmd /c exit
}
wine_server_stop() {
  limited 60 wineserver -k 2>/dev/null || true
  limited 60 wineserver -w 2>/dev/null || true
}

wine_dpi() {
  wine_said "Wine's display scaling could not be set to $1 dpi" \
    limited 60 "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
}

# Runs a Wine command with its output in a file; where it fails, says WHAT and the output's end.
wine_said() {
  local what=$1 out status=0
  shift
  out=$(mktemp)
  "$@" >"$out" 2>&1 || status=$?
  [ "$status" = 0 ] || echo "$what: $(tail -n3 "$out")" >&2
  rm -f "$out"
  return "$status"
}
