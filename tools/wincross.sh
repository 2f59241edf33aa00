#!/usr/bin/env bash
# Cross-builds what the Windows program and the web page link, from Debian's own source
# packages (tools/debsource.sh), with Debian's MinGW-w64 compiler (posix threads) for 32-bit
# (i686) or 64-bit (x86_64) Windows and with Debian's emscripten for WebAssembly, and keeps the
# results in a cache outside the tree, one folder per architecture, source version and
# configuration, so that later runs find them ready:
#   tools/wincross.sh ARCH gmp    GMP with its C++ interface, static
#   tools/wincross.sh ARCH qt     a static Qt 5.15 qtbase: Core, Gui, Widgets, Test and the
#                                 Windows platform plugin, with the features the program uses
#   tools/wincross.sh ARCH qt --cached    only says where a finished Qt is; fails when there is none
#   tools/wincross.sh wasm32 gmp  GMP for the web page: portable C without assembly, static
# ARCH is i686 or x86_64. Each prints the folder of what it built (or found) as its last line,
# and while it builds, what it builds, about how long that takes, where its log is, and a line
# a minute. One build of a thing at a time: a second run waits for the first and uses its result.
# The cache is the project's cache folder (tools/config.sh's cache_dir).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
arch=${1:-}
what=${2:-}
only_cached=${3:-}
usage() {
  echo "usage: $0 i686|x86_64 gmp|qt [--cached] | $0 wasm32 gmp" >&2
  exit 2
}
case $arch/$what in
i686/gmp | i686/qt | x86_64/gmp | x86_64/qt) host=$arch-w64-mingw32 ;;
wasm32/gmp) host=wasm32-emscripten ;;
*) usage ;;
esac
# A build that failed is not tried again in the same run (where TRIPART_PROBES names the run's
# folder, as tools/test.sh's does): its failure is noted there, and a later call, the stage's
# that needs it, fails at once and says so, instead of spending as long again on a build that
# fails. Asked again once the build's lock is taken: the build waited for may have failed.
failed_note=${TRIPART_PROBES:+$TRIPART_PROBES/cross-$arch-$what}
failed_before() {
  [ -n "$failed_note" ] && [ -s "$failed_note" ] || return 0
  echo "not built again: $(cat "$failed_note"), earlier in this run" >&2
  exit 1
}
# Ends a build step still running, and notes a failure (but not --cached finding nothing).
on_exit() {
  local status=$?
  [ -z "${step_pid:-}" ] || kill -- -"$step_pid" 2>/dev/null || true
  [ "$status" != 0 ] && [ -n "$failed_note" ] && [ "$only_cached" != --cached ] && [ ! -s "$failed_note" ] || return 0
  echo "${failure:-tools/wincross.sh $arch $what failed (exit status $status)}" >"$failed_note"
}
trap on_exit EXIT
failed_before
cache=$(cache_dir)
jobs=$(nproc)
mkdir -p "$cache"

# Runs a long build step with its output in LOG, saying what it builds, how long it took on
# this project's 2-core machines, and every minute that it is still at it (with the number of
# files compiled so far). The step is a process group of its own, ended with this script however
# it ends, or at its time limit (tools/config.sh's cross_limit, named as `limited` names one);
# a run waiting for it raises that group's priority (lock_build).
long_step() {
  local what=$1 expected=$2 log=$3 pid started=$SECONDS status=0
  shift 3
  echo "building $what (about $expected on this project's 2-core machines); log: $log" >&2
  set -m
  "$@" >"$log" 2>&1 &
  pid=$!
  set +m
  step_pid=$pid
  echo "$pid" >"$lock_holder"
  until timeout 60 tail --pid="$pid" -f /dev/null; do
    if [ $((SECONDS - started)) -ge "$cross_limit" ]; then
      kill -- -"$pid" 2>/dev/null || true
      timeout 10 tail --pid="$pid" -f /dev/null || kill -KILL -- -"$pid" 2>/dev/null || true
      echo "TIMEOUT: building $what did not end within $cross_limit s and was stopped" >&2
      [ -z "${TRIPART_HUNG:-}" ] || echo "building $what ($cross_limit s)" >>"$TRIPART_HUNG"
      failure="building $what did not end within $cross_limit s (log: $log)"
      exit 124
    fi
    echo "  ... $what: $(((SECONDS - started) / 60)) min, $(grep -c -e ' -c ' "$log" || true) files compiled" >&2
  done
  step_pid=
  wait "$pid" || status=$?
  if [ "$status" != 0 ]; then
    tail -n 40 "$log" >&2
    failure="building $what failed (log: $log)"
    echo "$failure" >&2
    exit 1
  fi
  echo "built $what in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" >&2
}
# Takes the lock of one build; says so when another run holds it, and waits, saying every
# minute that it still waits.
# A build started at low priority (the test command's background builds) that a run now waits
# for gets the waiting run's priority.
lock_build() {
  local name=$1 started=$SECONDS holder group
  lock_holder=$cache/.lock-$name.pid
  exec {build_lock}>"$cache/.lock-$name"
  if ! flock -n "$build_lock"; then
    echo "waiting for $name, which another run is building (its log: $cache/build/$name/)" >&2
    holder=$(cat "$lock_holder" 2>/dev/null) || true
    if [ -n "$holder" ] && group=$(ps -o pgid= -p "$holder" 2>/dev/null); then
      renice -n "$(nice)" -g $group >/dev/null 2>&1 || true
    fi
    until flock -w 60 "$build_lock"; do
      echo "  ... still waiting for $name: $(((SECONDS - started) / 60)) min" >&2
    done
  fi
  echo $$ >"$lock_holder"
}

# The compiler names the Qt and GMP builds look for, bound to the posix-threads variant that
# CMake uses for the program, so that everything links against one runtime.
if [ "$arch" = wasm32 ]; then
  emscripten_env
else
  bin=$cache/bin-$host
  mkdir -p "$bin"
  for tool in gcc g++; do
    ln -sf "$(command -v "$host-$tool-posix")" "$bin/$host-$tool"
  done
  export PATH=$bin:$PATH
fi

# Builds PACKAGE into prefix with the function build_it (in $work/build, its source in
# $work/src), then adds what else it holds with finish_it, unless a finished one is there;
# always from a fresh tree (configuring Qt's again makes qmake rewrite qconfig.h, and
# everything is compiled twice). Marked finished only when all is written: a run that finds
# the mark reads it without the lock.
cached_build() {
  local package=$1 name=$2 expected=$3
  [ -f "$prefix/.done" ] || lock_build "$(basename "$prefix")"
  [ ! -f "$prefix/.done" ] || return 0
  failed_before
  work=$cache/build/$(basename "$prefix")
  rm -rf "$work" "$prefix"
  tools/debsource.sh unpack "$package" "$version" "$work/src"
  mkdir -p "$work/build"
  long_step "$name $version for $host" "$expected" "$work/build.log" build_it
  finish_it
  touch "$prefix/.done"
  rm -rf "$work"
}

case $what in
gmp)
  version=$(tools/debsource.sh version gmp)
  prefix=$cache/gmp-${version//[:+~]/_}-$host
  build_it() {
    local configure=("$work/src/configure" --host="$host") make=(make)
    if [ "$arch" = wasm32 ]; then
      # No CPU GMP knows: its portable C code, which WebAssembly runs as it is.
      configure=(emconfigure "$work/src/configure" --host=none --disable-assembly) make=(emmake make)
    fi
    cd "$work/build"
    # Debian's patches take the documentation out of the build files; regenerate them as its
    # own build does.
    (cd "$work/src" && autoreconf -fi) && "${configure[@]}" --prefix="$prefix" --enable-cxx --disable-shared \
      --enable-static CFLAGS=-O2 CXXFLAGS=-O2 && "${make[@]}" -j "$jobs" && "${make[@]}" -j "$jobs" install
  }
  # Which Debian source it is, for the licence texts handed out with what links it.
  finish_it() {
    echo "$version" >"$prefix/source-version"
  }
  cached_build gmp GMP "$([ "$arch" = wasm32 ] && echo "3 to 15 min" || echo "1 to 6 min")"
  ;;
qt)
  # Only what the program and its window tests use (tools/qtbase-windows.txt says why).
  read -r -d '' -a options < <(sed -e '/^#/d' -e "s/@HOST@/$host/" tools/qtbase-windows.txt) || true
  version=$(tools/debsource.sh version qtbase-opensource-src)
  # Another configuration is another Qt: its own folder. A finished one is used at once, also
  # while another configuration is being built.
  config=$(printf '%s\n' "${options[@]}" | sha1sum | cut -c1-8)
  prefix=$cache/qtbase-${version//[:+~]/_}-$host-static-$config
  [ "$only_cached" != --cached ] || [ -f "$prefix/.done" ] || exit 1
  # Qt's tools that run while it builds (moc, rcc, uic, ...) are Debian's (qtbase5-dev-tools),
  # of the very same source version, linked into the prefix where Qt's build and the program's
  # look for them: neither they nor the library they are made of are compiled again for every
  # architecture.
  qt_tools=/usr/lib/qt5/bin
  build_it() {
    local tool
    "$qt_tools/moc" -v | grep -qF " ${version%%+*}" || {
      echo "$qt_tools/moc is not Qt ${version%%+*}: $("$qt_tools/moc" -v)"
      return 1
    }
    mkdir -p "$prefix/bin"
    for tool in moc rcc uic qlalr qvkgen tracegen; do ln -s "$qt_tools/$tool" "$prefix/bin/$tool"; done
    cat >>"$work/src/src/src.pro" <<'END'

# The host tools are the build machine's own, in the prefix (tools/wincross.sh).
host_tools = src_tools_bootstrap src_tools_moc src_tools_rcc src_tools_tracegen \
    src_tools_qlalr src_tools_qvkgen src_tools_uic
SUBDIRS -= $$host_tools
for(sub, SUBDIRS): $${sub}.depends -= $$host_tools
END
    cd "$work/build"
    # configure builds qmake with a plain make: MAKEFLAGS lets it use every core.
    MAKEFLAGS=-j$jobs "$work/src/configure" -prefix "$prefix" "${options[@]}" && make -j "$jobs" && make -j "$jobs" install
  }
  # Its source version and the notices of the third-party code in it (tools/qtnotices.py), for
  # the licence texts handed out with the program.
  finish_it() {
    echo "$version" >"$prefix/source-version"
    tools/qtnotices.py "$(tools/debsource.sh orig qtbase-opensource-src "$version")" >"$prefix/QT-LIZENZEN.txt"
  }
  cached_build qtbase-opensource-src Qt "8 to 15 min"
  ;;
esac
echo "$prefix"
