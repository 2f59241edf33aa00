#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage: the run command's packages, a release
# build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, short runs of the
# fuzz targets, the suite against Qt 5.15, the library as 32-bit x86 Linux code, the library
# and the program as 32-bit and 64-bit Windows code under Wine, and the web page in Chromium,
# Firefox and WebKit.
#
# Ends with one line per stage (tools/stages.sh): passed (with its number of tests), FAILED, or
# not run with the reason, and the time it took; exits non-zero when any stage failed. A stage
# is "not run" only where the machine lacks an ability (tools/probe.sh) or a package could not
# be installed (tools/deps.sh); it still builds all it can, so that broken code is caught there
# too.
#   TRIPART_STAGES="release qt5 ..."   only these stages (default: all, in the order below; "web" is
#                                      the page's stages in all three engines)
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

stage_packages() {
  build_dir=$(preset_dir release)
  run_ctest packages
}
# A stage that is its preset's configure, build and test.
preset_stage() {
  configure "$1"
  run_ctest "$1"
}
stage_release() { preset_stage release; }
stage_sanitizers() { preset_stage sanitizers; }
stage_fuzz() { preset_stage fuzz; }
stage_qt5() {
  need_packages qt5
  preset_stage qt5
}
stage_linux_i686() {
  need_packages i686
  # A processor without 32-bit execution runs the same programs under Debian's user-mode QEMU.
  local emulator= why=
  if ! can exec32; then
    why=$(cat "$stage_dir/cannot")
    ! have_packages qemu || emulator=/usr/bin/qemu-i386-static
  fi
  TRIPART_I686_EMULATOR=$emulator configure linux_i686
  file -L "$build_dir/tests/calc_tests" | grep -q '32-bit' || { echo "calc_tests is not 32-bit code"; exit 1; }
  if [ -n "$why" ]; then
    [ -n "$emulator" ] || cannot_run
    stage_note "under qemu-i386-static: $why"
  fi
  run_ctest linux_i686
}
# The library's tests as Windows executables.
windows_library() {
  local arch=$1 gmp
  arch_names "$arch"
  need_packages "mingw$bits"
  gmp=$(tools/wincross.sh "$arch" gmp | tail -n1)
  TRIPART_WIN_GMP=$gmp configure "$library_preset"
  "$host-objdump" -f "$build_dir/tests/calc_tests.exe" | grep -q "$pe_format" ||
    { echo "calc_tests.exe is not $arch Windows code"; exit 1; }
  wine_ready "$arch" || cannot_run
  trap wine_server_stop EXIT
  wine_server_start
  # One Wine process for all the cases, each case counted from the program's own report.
  local report=$build_dir/tests/calc_tests.xml status=0
  rm -f "$report"
  limited "$program_limit" "$WINE" "$build_dir/tests/calc_tests.exe" --gtest_output="xml:Z:${report//\//\\}" || status=$?
  counted_junit "$report" "$status"
}
stage_win32_library() { windows_library i686; }
stage_win64_library() { windows_library x86_64; }
# The program as a Windows executable, with its packages: what Windows reads from it, then
# used under Wine as a person would, the window suites and the installer package (the test
# preset winBITS_program). Its Qt is built when it is not in the cache and the stage can run;
# where the architecture's programs cannot run, a Qt already in the cache still builds the
# program and checks what can be checked without running it.
windows_program() {
  local arch=$1 runs=1
  arch_names "$arch"
  need_packages "mingw$bits" packaging
  wine_ready "$arch" || runs=
  if [ -z "$runs" ] && ! tools/wincross.sh "$arch" qt --cached >/dev/null; then
    not_run "$(cat "$stage_dir/cannot"); so no Qt for $bits-bit Windows is built (tools/wincross.sh $arch qt)"
  fi
  windows_build "$arch"
  if [ -z "$runs" ]; then
    run_ctest "$program_preset" --label-regex package
    cannot_run
  fi
  # Each test starts and stops its own session; a test CTest ended at its limit may leave the
  # prefix's server behind.
  trap wine_server_stop EXIT
  run_ctest "$program_preset"
}
stage_win32_program() { windows_program i686; }
stage_win64_program() { windows_program x86_64; }

# The web page: built, then used in a browser engine, opened from its file (tests/web); its
# report kept beside the stage's log.
web_suite() {
  local status=0 report=$log_dir/web-$1.xml
  tools/web.sh
  host_tools
  rm -f "$report"
  limited 900 /usr/bin/python3 tests/web/page_test.py "$host_dir" "$1" "$report" || status=$?
  counted_junit "$report" "$status"
}
# The modules of tests/web/package-lock.json, from npm, once for each version of that file:
# axe-core for every engine, puppeteer-core for Firefox.
npm_modules() {
  local stamp=tests/web/node_modules/.tripart-package-lock.json log
  ! cmp -s tests/web/package-lock.json "$stamp" || return 0
  command -v npm >/dev/null || have_packages npm || return 1
  log=$(limited "$install_limit" npm ci --prefix tests/web --no-audit --no-fund 2>&1) || {
    echo "npm could not install tests/web's modules: $(grep -m1 -iE '^npm (ERR|error)' <<<"$log" || tail -n1 <<<"$log")" >"$stage_dir/cannot"
    return 1
  }
  cp tests/web/package-lock.json "$stamp"
}
stage_web_chromium() {
  need_packages web
  npm_modules || cannot_run
  stage_note "$(/usr/bin/chromium --version 2>/dev/null | head -n1)"
  web_suite chromium
}
stage_web_firefox() {
  need_packages web firefox
  npm_modules || cannot_run
  stage_note "$(firefox-esr --version 2>/dev/null | head -n1), over WebDriver BiDi"
  web_suite firefox
}
stage_web_webkit() {
  need_packages web webkit
  npm_modules || cannot_run
  stage_note "WebKitGTK $(dpkg-query -W -f='${Version}' libwebkit2gtk-4.1-0 | sed 's/-.*//')"
  web_suite webkit
}

# The stages that wait for a Qt built in the background come last, so that the others run while
# it builds.
all_stages=(packages release sanitizers fuzz qt5 linux_i686 win32_library win64_library
  web_chromium web_firefox web_webkit win32_program win64_program)
# "web" stands for the page's stages in every engine.
read -r -a stages <<<"$(sed 's/\bweb\b/web_chromium web_firefox web_webkit/' <<<"${TRIPART_STAGES:-${all_stages[*]}}")"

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
  # failure is the stage's to report: it tries the build again itself.
  set -m
  for item in "${cross[@]}"; do nice -n 19 tools/wincross.sh $item || true; done >"$log_dir/cross.log" 2>&1 </dev/null &
  cross_pid=$!
  set +m
  echo "cross-builds started in the background, at the lowest priority: $(printf '%s, ' "${cross[@]}" | sed 's/, $//') (progress: $log_dir/cross.log)"
  trap 'kill -- -"$cross_pid" 2>/dev/null || true' EXIT
fi
run_stages "${stages[@]}"
