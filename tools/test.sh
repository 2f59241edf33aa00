#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage: the run command's packages, a release
# build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, short runs of the
# fuzz targets, the suite against Qt 5.15, the library as 32-bit x86 Linux code, the library
# and the program as 32-bit and 64-bit Windows code under Wine, and the web page in Chromium,
# Firefox and WebKit.
#
# Each stage is its workflow preset of the same name (CMakePresets.json: configure, build, test;
# `cmake --workflow --preset STAGE` runs one by hand, once what it needs is there); the table
# below gives each stage's package groups and what it needs before its workflow, and why it
# may not run.
#
# Ends with one line per stage (tools/stages.sh): passed (with its number of tests), FAILED, or
# not run with the reason, and the time it took; exits non-zero when any stage failed. A stage
# is "not run" only where the machine lacks an ability (tools/probe.sh) or a package could not
# be installed (tools/deps.sh); it still builds all it can, so that broken code is caught there
# too.
#   TRIPART_STAGES="release qt5 ..."   only these stages (default: all, in the table's order; "web"
#                                      is the page's stages in all three engines)
#   TRIPART_NO_EXEC32=1                count the machine as one that cannot run 32-bit code
#   TRIPART_WINE_SHOTS=DIR             leave screenshots of the Windows programs there
# The cross-builds the chosen stages need (GMP and Qt for Windows, GMP for WebAssembly) start at
# once, at the lowest priority, beside the native stages; a stage that needs one waits only for
# that one (tools/wincross.sh), and their progress is in $log_dir/cross.log.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/stages.sh
source tools/config.sh
log_dir=build-logs
# What the machine can do is asked once per run (tools/probe.sh).
export TRIPART_PROBES=$PWD/$log_dir/probes
rm -rf "$TRIPART_PROBES"
mkdir -p "$TRIPART_PROBES"

# Makes this architecture's Wine ready to start (tools/config.sh's wine_env, and the server first
# in PATH) and notes which Wine it is; or returns 1 with the reason where cannot_run finds it.
# The machine's own Wine where it installs; else the one of a root of Debian's packages for the
# architecture (tools/wineroot.sh), which TRIPART_WINE_ROOT=1 asks for in any case.
wine_ready() {
  local arch=$1 why
  arch_names "$arch"
  if [ "$arch" = i686 ] && ! can exec32; then
    echo "$(cat "$stage_dir/cannot"); 32-bit Wine does not run under qemu-i386-static either (it stops at its first signal: \"segv_handler Got unexpected trap -1\")" >"$stage_dir/cannot"
    return 1
  fi
  if [ -z "${TRIPART_WINE_ROOT:-}" ]; then
    if have_packages "wine$bits" && can "wine$bits"; then
      wine_env "$arch"
      [ "$arch" = x86_64 ] || stage_note "Wine of this machine"
      return 0
    fi
    why=$(cat "$stage_dir/cannot")
  else
    why="TRIPART_WINE_ROOT is set"
  fi
  have_packages wineroot || return 1
  if ! TRIPART_ROOT_ARCH=$deb_arch \
    tools/wineroot.sh bin "$stage_dir/root-bin" >"$stage_dir/root.log" 2>&1; then
    echo "$why; and no root with Wine could be made: $(grep -m1 -E '^(E|W):|rror' "$stage_dir/root.log" || tail -n1 "$stage_dir/root.log")" >"$stage_dir/cannot"
    return 1
  fi
  wine_env "$arch" wine-root
  export PATH=$stage_dir/root-bin:$PATH WINE=$stage_dir/root-bin/wine
  "$WINE" --version >/dev/null 2>&1 || { echo "$why; the root's Wine does not start" >"$stage_dir/cannot"; return 1; }
  stage_note "Wine of the root $(tail -n1 "$stage_dir/root.log") (this machine's: $why)"
}

# What a stage needs before its workflow, where a row names it: it may export what its presets
# read, build what the workflow cannot, note how it runs, or end the stage "not run" with the
# reason (cannot_run, after building what it can: build_then_cannot_run).
arch_of_stage() {
  case $stage in win32_*) arch=i686 ;; win64_*) arch=x86_64 ;; esac
  arch_names "$arch"
}
build_then_cannot_run() {
  configure "$stage"
  cannot_run
}
# A processor without 32-bit execution runs the same programs under Debian's user-mode QEMU.
i686_needs() {
  can exec32 && return 0
  local why
  why=$(cat "$stage_dir/cannot")
  have_packages qemu || build_then_cannot_run
  export TRIPART_I686_EMULATOR=/usr/bin/qemu-i386-static
  stage_note "under qemu-i386-static: $why"
}
# The library's tests as Windows executables, under Wine (cmake/mingw.cmake's emulator).
windows_library_needs() {
  arch_of_stage
  export TRIPART_WIN_GMP
  TRIPART_WIN_GMP=$(tools/wincross.sh "$arch" gmp | tail -n1)
  wine_ready "$arch" || build_then_cannot_run
}
# The program as a Windows executable, with its packages: what Windows reads from it, then used
# under Wine as a person would, the window suites and the installer package. Its Qt is built when
# it is not in the cache and the stage can run; where the architecture's programs cannot run, a
# Qt already in the cache still builds the program and checks what can be checked without
# running it.
windows_program_needs() {
  local runs=1
  arch_of_stage
  wine_ready "$arch" || runs=
  if [ -z "$runs" ] && ! tools/wincross.sh "$arch" qt --cached >/dev/null; then
    not_run "$(cat "$stage_dir/cannot"); so no Qt for $bits-bit Windows is built (tools/wincross.sh $arch qt)"
  fi
  windows_env "$arch"
  if [ -z "$runs" ]; then
    configure "$stage"
    run_ctest "$stage" --label-regex package
    cannot_run
  fi
  # A test CTest ended at its limit may leave its prefix's server behind (the tests' prefixes
  # are WINEPREFIX-ID, tests/windows/prefixes.json).
  trap 'for WINEPREFIX in "$WINEPREFIX"*/; do wine_server_stop; done' EXIT
}
# The web page, built (tools/web.sh), then used in a browser engine: its cases counted from the
# page's own report.
web_needs() {
  local engine=${stage#web_}
  command -v npm >/dev/null || need_packages npm
  case $engine in
  chromium) stage_note "$(/usr/bin/chromium --version 2>/dev/null | head -n1)" ;;
  firefox) stage_note "$(firefox-esr --version 2>/dev/null | head -n1), over WebDriver BiDi" ;;
  webkit) stage_note "WebKitGTK $(dpkg-query -W -f='${Version}' $(tools/deps.sh list webkit | grep '^libwebkit') | sed 's/-.*//')" ;;
  esac
  web_env
  tools/web.sh
  counted_report=$(preset_dir web)/page-$engine.xml
}

# Every stage: its name (its workflow preset's too), the package groups it needs (tools/deps.sh),
# and what it needs before the workflow, if anything. The stages that wait for a Qt built in the
# background come last, so that the others run while it builds.
stage_table='
packages       native                   -
release        native                   -
sanitizers     native                   -
fuzz           native                   -
qt5            qt5                      -
linux_i686     i686                     i686_needs
win32_library  mingw32                  windows_library_needs
win64_library  mingw64                  windows_library_needs
web_chromium   web                      web_needs
web_firefox    web,firefox              web_needs
web_webkit     web,webkit               web_needs
win32_program  mingw32,packaging,winui  windows_program_needs
win64_program  mingw64,packaging,winui  windows_program_needs
'
stage_row() {
  awk -v stage="$1" '$1 == stage' <<<"$stage_table"
}
stage_run() {
  local groups needs
  read -r _ groups needs < <(stage_row "$stage")
  need_packages ${groups//,/ }
  [ "$needs" = - ] || "$needs"
  run_workflow "$stage"
}
mapfile -t all_stages < <(awk 'NF {print $1}' <<<"$stage_table")
# "web" stands for the page's stages in every engine.
read -r -a stages <<<"$(sed 's/\bweb\b/web_chromium web_firefox web_webkit/' <<<"${TRIPART_STAGES:-${all_stages[*]}}")"
for stage in "${stages[@]}"; do
  [ -n "$(stage_row "$stage")" ] || { echo "no stage $stage (the stages: ${all_stages[*]})" >&2; exit 2; }
done

# The packages every stage needs (the native group) before the stages start, and i686 where a
# 32-bit stage is chosen: the machine's 32-bit execution is probed with it. Every other group is
# installed by the stage that needs it, when it starts (need_packages), and the cross-builds'
# below, so that a run of a few stages installs only what they need.
early=(native)
[[ " ${stages[*]} " != *" linux_i686 "* && " ${stages[*]} " != *" win32_"* ]] || early+=(i686)
tools/deps.sh test "${early[@]}" 2>&1 | tee "$log_dir/deps.log"
[ "${PIPESTATUS[0]}" = 0 ] || { echo "the packages every stage needs could not be installed" >&2; exit 1; }

# What the chosen stages cross-build, the Qt builds (the longest) first; the 32-bit Qt only where
# its programs can run (elsewhere its stage builds the program only with a Qt already cached).
mapfile -t cross < <(
  for stage in "${stages[@]}"; do
    case $stage in
    win64_program) echo "x86_64 qt" ;;
    win32_program) ! tools/probe.sh exec32 >/dev/null || echo "i686 qt" ;;
    esac
  done
  for stage in "${stages[@]}"; do
    case $stage in
    win64_*) echo "x86_64 gmp" ;;
    win32_*) echo "i686 gmp" ;;
    web_*) echo "wasm32 gmp" ;;
    esac
  done | awk '!seen[$0]++'
)
if [ "${#cross[@]}" -gt 0 ]; then
  # Their compilers first; one that cannot be installed fails its build, and its stage says why.
  mapfile -t cross_groups < <(for item in "${cross[@]}"; do
    case ${item% *} in i686) echo mingw32 ;; x86_64) echo mingw64 ;; wasm32) echo web ;; esac
  done)
  tools/deps.sh test "${cross_groups[@]}" 2>&1 | tee -a "$log_dir/deps.log"
  # A process group of their own, so that they end with this command, however it ends. A
  # failure is the stage's to report: tools/wincross.sh notes it in the run's folder, and the
  # stage's call fails with it at once instead of building again.
  set -m
  for item in "${cross[@]}"; do nice -n 19 tools/wincross.sh $item || true; done >"$log_dir/cross.log" 2>&1 </dev/null &
  cross_pid=$!
  set +m
  echo "cross-builds started in the background, at the lowest priority: $(printf '%s, ' "${cross[@]}" | sed 's/, $//') (progress: $log_dir/cross.log)"
  trap 'kill -- -"$cross_pid" 2>/dev/null || true' EXIT
fi
run_stages stage_run "${stages[@]}"
