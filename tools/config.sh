# What the tools name once, sourced by them: the project's version, and how each Windows
# architecture is called by the tools that meet it.
#   project_version              the version in CMakeLists.txt's project() line
#   arch_names i686|x86_64       sets bits (32, 64), host (the MinGW-w64 target), msi_arch (x86,
#                                x64), pe_format (objdump's name) and deb_arch (Debian's, for a
#                                root of its packages)
#   limited SECONDS PROGRAM...   runs a program a test starts under a time limit
#   preset_dir PRESET            configures a configure preset, and prints its build folder

tripart_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

project_version() {
  sed -n 's/^project(tripart VERSION \([0-9.]*\).*/\1/p' "$tripart_top/CMakeLists.txt"
}

preset_dir() {
  cmake --preset "$1" | sed -n 's/^-- Build files have been written to: //p'
}

arch_names() {
  host=$1-w64-mingw32
  case $1 in
  i686) bits=32 msi_arch=x86 pe_format=pei-i386 deb_arch=i386 ;;
  x86_64) bits=64 msi_arch=x64 pe_format=pei-x86-64 deb_arch=amd64 ;;
  *) echo "no such architecture: $1 (i686 or x86_64)" >&2; return 2 ;;
  esac
}

# A program that a test starts gets a time limit: coreutils' timeout puts it in a process group
# of its own and ends the whole group (a browser's or Wine's helpers too), with SIGKILL 10 s
# after SIGTERM for what ignores that. One that overran is named on standard error and in the
# file TRIPART_HUNG names (the stage runner's, for its summary), and the status is 124. A
# limit inside another must be the shorter: the inner timeout's group is out of the outer's
# reach. The program reads no input: outside the terminal's foreground group, reading it would
# stop the program until its limit.
limited() {
  local seconds=$1 status=0 name
  shift
  timeout --kill-after=10 "$seconds" "$@" </dev/null || status=$?
  [ "$status" = 124 ] || [ "$status" = 137 ] || return "$status"
  name=$(basename "$1")
  [ $# -lt 2 ] || name="$name $(basename "$2")"
  echo "TIMEOUT: $name did not end within $seconds s and was stopped" >&2
  [ -z "${TRIPART_HUNG:-}" ] || echo "$name ($seconds s)" >>"$TRIPART_HUNG"
  return 124
}
