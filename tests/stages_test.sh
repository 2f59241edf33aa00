#!/usr/bin/env bash
# The test command's stage runner and probe: a stage that passes is counted with its tests, one
# that fails makes the run fail, and one whose packages cannot be installed or whose machine
# lacks an ability says so as "not run", with the reason, and fails nothing; a test whose
# checker is missing fails.
#   stages_test.sh <source directory>
set -euo pipefail
cd "$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

log_dir=$(mktemp -d)
trap 'rm -rf "$log_dir"' EXIT
source tools/stages.sh
source tools/config.sh

# A report of PASSED cases that passed, counted.
cases() {
  local report=$log_dir/$RANDOM.xml i
  { echo '<testsuite>'; for i in $(seq "$1"); do echo "<testcase classname=\"c\" name=\"t$i\"/>"; done
    echo '</testsuite>'; } >"$report"
  counted_junit "$report"
}
stage_passes() { cases 2; cases 3; }
stage_breaks() { cases 1; false; echo "not reached"; }
stage_lacks_packages() { need_packages qt5; cases 5; }
stage_lacks_exec32() { can exec32 || cannot_run; cases 5; }
stage_emulated() { cases 4; stage_note "under an emulator"; }
# A test program's own report of its cases, one of three run failed, one skipped; and one that
# wrote none.
stage_reports() {
  cat >"$log_dir/cases.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="3" failures="1" name="AllTests">
  <testsuite name="Formula" tests="3" failures="1">
    <testcase name="Small" status="run" result="completed" classname="Formula" />
    <testcase name="Rows/large" value_param="12" status="run" result="completed" classname="Starts/Formula">
      <failure message="off by one" type=""><![CDATA[off by one]]></failure>
    </testcase>
    <testcase name="Zero" status="run" result="completed" classname="Formula" />
    <testcase name="Huge" status="run" result="skipped" classname="Formula">
      <skipped message="needs 64-bit counters"><![CDATA[]]></skipped>
    </testcase>
  </testsuite>
</testsuites>
XML
  counted_junit "$log_dir/cases.xml"
}
stage_reports_nothing() { counted_junit "$log_dir/missing.xml"; }
# A program that outlives its time limit, with a child that ignores SIGTERM.
stage_hangs() {
  printf '%s\n' "trap '' TERM; sleep 3617 & sleep 3618" >"$log_dir/hang.sh"
  limited 1 bash "$log_dir/hang.sh"
}
# CTest's own, through a workflow preset: a test that hangs past its limit, one killed before it,
# one that skips with its reason, one that passes only after its fixture's set-up, which the
# test preset leaves out; one disabled, one whose fixture's set-up fails; in a project of their
# own, whose configure fails where TRIPART_BROKEN is set.
ctest_project() {
  project=$log_dir/project
  mkdir -p "$project"
  cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(stages NONE)
if(DEFINED ENV{TRIPART_BROKEN})
  message(FATAL_ERROR "configured with TRIPART_BROKEN set")
endif()
enable_testing()
add_test(NAME sleeper COMMAND sleep 3619)
set_tests_properties(sleeper PROPERTIES TIMEOUT 1)
add_test(NAME victim COMMAND sh -c "kill -KILL $$")
add_test(NAME skipper COMMAND sh -c "echo no display here; exit 77")
set_tests_properties(skipper PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME fine COMMAND test -f ${CMAKE_BINARY_DIR}/set-up)
add_test(NAME setup COMMAND touch ${CMAKE_BINARY_DIR}/set-up)
set_tests_properties(setup PROPERTIES FIXTURES_SETUP ready)
set_tests_properties(fine PROPERTIES FIXTURES_REQUIRED ready)
add_test(NAME off COMMAND true)
set_tests_properties(off PROPERTIES DISABLED TRUE)
add_test(NAME no_server COMMAND false)
add_test(NAME unserved COMMAND true)
set_tests_properties(no_server PROPERTIES FIXTURES_SETUP server)
set_tests_properties(unserved PROPERTIES FIXTURES_REQUIRED server)
set_tests_properties(sleeper victim skipper fine off unserved PROPERTIES LABELS checks)
CMAKE
  cat >"$project/CMakePresets.json" <<'JSON'
{"version": 6, "configurePresets": [{"name": "p", "binaryDir": "${sourceDir}/build"}],
  "buildPresets": [{"name": "p", "configurePreset": "p"}],
  "testPresets": [{"name": "p", "configurePreset": "p", "output": {"outputJUnitFile": "${sourceDir}/build/junit/${presetName}.xml"},
    "filter": {"include": {"label": "checks"}}}],
  "workflowPresets": [{"name": "p", "steps": [{"type": "configure", "name": "p"}, {"type": "test", "name": "p"}]}]}
JSON
  cd "$project"
}
stage_ctest() {
  ctest_project
  run_workflow p
}
# A build configured once, then configured again with an error: its build folder is still there.
stage_misconfigured() {
  ctest_project
  configure p
  TRIPART_BROKEN=1 configure p
  cases 1
}
# A program killed long before its limit, as the out-of-memory killer does.
stage_killed() {
  printf '%s\n' 'kill -KILL $$' >"$log_dir/oom.sh"
  limited 60 bash "$log_dir/oom.sh"
}

by_function() { "stage_$stage"; }
# Runs the stages, their output in $log_dir/out; sets status and summary (the lines from
# "== Summary" on). Not in a condition: there the shell would ignore the stages' `set -e`.
stages_run() {
  set +e
  run_stages by_function "$@" >"$log_dir/out" 2>&1
  status=$?
  set -e
  summary=$(sed -n '/^== Summary$/,$p' "$log_dir/out")
}

# State: the probe answers "cannot" when told to, whatever the machine.
TRIPART_NO_EXEC32=1 tools/probe.sh exec32 >/dev/null && fail "the probe ignores TRIPART_NO_EXEC32"
TRIPART_NO_EXEC32=1 tools/probe.sh wine32 >/dev/null && fail "the 32-bit Wine probe ignores TRIPART_NO_EXEC32"
# State: a run that keeps the answers. Expected: the first answer is kept, and a kept one is
# given again without asking the machine.
export TRIPART_PROBES=$log_dir/probes
mkdir "$TRIPART_PROBES"
# The machine itself is asked here, whatever TRIPART_NO_EXEC32 the run was started with.
first=$(env -u TRIPART_NO_EXEC32 tools/probe.sh exec32) && status=0 || status=$?
[ "$(cat "$TRIPART_PROBES/exec32")" = "$status $first" ] || fail "the probe's answer was not kept"
echo "1 kept from earlier" >"$TRIPART_PROBES/wine64"
[ "$(tools/probe.sh wine64)" = "kept from earlier" ] || fail "the probe asked again"

# Action: every kind of stage, apt failing for one group and 32-bit code counted unrunnable.
TRIPART_APT_FAIL=qt5 TRIPART_NO_EXEC32=1 stages_run passes lacks_packages lacks_exec32
# Expected: no failure; the reasons name the package group and the ability.
[ "$status" = 0 ] || { cat "$log_dir/out"; fail "a run without failures exited $status"; }
grep -Eq '^passes +[0-9]+ s  passed \(5 tests\)$' <<<"$summary" || fail "no pass with 5 tests: $summary"
grep -Eq '^lacks_packages +[0-9]+ s  not run: packages that could not be installed for qt5: qtbase5-dev.*TRIPART_APT_FAIL' <<<"$summary" ||
  fail "no reason for the packages: $summary"
grep -Eq '^lacks_exec32 +[0-9]+ s  not run: TRIPART_NO_EXEC32 is set' <<<"$summary" || fail "no reason for 32-bit code: $summary"
grep -qx 'tests: 5 passed, 0 failed, 0 skipped' <<<"$summary" || fail "wrong total: $summary"

# Action: one stage fails between two that pass.
stages_run passes breaks passes
# Expected: the run fails, the stage is named FAILED, nothing after its failure ran.
[ "$status" = 1 ] || fail "a run with a failed stage exited $status"
grep -Eq '^breaks +[0-9]+ s  FAILED ' <<<"$summary" || fail "the failure is not named: $summary"
grep -q 'not reached' "$log_dir/out" && fail "the stage went on after a failing command"
grep -qx 'tests: 11 passed, 1 failed, 0 skipped' <<<"$summary" || fail "wrong total: $summary"
# Action: a stage that says how it ran; a program's report with a failed case; no report.
stages_run emulated reports reports_nothing
# Expected: the note in the summary; every case counted, the failed one named, the skipped
# one with its reason; a missing
# report is a failure, never a pass with no tests.
[ "$status" = 1 ] || fail "a run with failed cases exited $status"
grep -Eq '^emulated +[0-9]+ s  passed \(4 tests\), under an emulator$' <<<"$summary" || fail "no note: $summary"
grep -q '^failed: Starts/Formula.Rows/large$' "$log_dir/out" || fail "the failed case is not named"
grep -q '^skipped: Formula.Huge: needs 64-bit counters$' "$log_dir/out" || fail "the skipped case is not named"
grep -Eq '^reports_nothing +[0-9]+ s  FAILED ' <<<"$summary" || fail "a missing report passed: $summary"
grep -qx 'tests: 6 passed, 2 failed, 1 skipped' <<<"$summary" || fail "wrong total: $summary"
# Action: a stage whose program hangs.
stages_run hangs passes
# Expected: the stage fails within the limit and its SIGKILL, naming the program; nothing it
# started is left; the next stage runs.
[ "$status" = 1 ] || fail "a run with a hung program exited $status"
grep -Eq '^hangs +([0-9]|1[0-5]) s  FAILED \(exit status 124; stopped at its time limit: bash hang.sh \(1 s\); log: ' <<<"$summary" ||
  fail "the hung program is not named: $summary"
grep -Eq '^passes +[0-9]+ s  passed' <<<"$summary" || fail "the stage after the hang did not run: $summary"
pgrep -f 'sleep 361[78]' >/dev/null && fail "the hung program's processes are left running"
# Action: a stage whose program is killed. Expected: named as killed, never as a time-out.
stages_run killed
grep -Eq '^killed +[0-9]+ s  FAILED \(exit status 137, killed (by SIGKILL|: out of memory); killed before its time limit: bash oom.sh \(killed' <<<"$summary" ||
  fail "the kill is not named as one: $summary"
# Action: the package's test on a machine without its checkers. Expected: it fails, naming
# them, and never passes with the checks left out.
mkdir "$log_dir/bin"
ln -s "$(command -v dirname)" "$log_dir/bin/"
PATH=$log_dir/bin "$BASH" tests/package_test.sh "$log_dir" tests/ui/xvfb_test.sh 6 2>"$log_dir/err" &&
  fail "the package's test passed without its checkers"
grep -q 'not installed: cpack dpkg-deb desktop-file-validate appstreamcli lintian (tools/deps.sh group native' "$log_dir/err" ||
  fail "the missing checkers are not named: $(cat "$log_dir/err")"
# Action: CTest's tests hang, are killed, skip, need a fixture. Expected: each named for what
# happened to it, the skip with its reason, the fixture set up first, and counted.
stages_run ctest
grep -Eq '^ctest +[0-9]+ s  FAILED \(exit status [0-9]+; stopped at its time limit: sleeper \([0-9.]+ s\); killed before its time limit: victim \(killed' <<<"$summary" ||
  fail "the hung and the killed test are not named: $summary"
grep -q '^skipped: skipper: no display here$' "$log_dir/out" || fail "the skip's reason is not given: $(cat "$log_dir/out")"
grep -q '^skipped: off: disabled$' "$log_dir/out" || fail "the disabled test is not named: $(cat "$log_dir/out")"
grep -q '^failed: unserved: did not run: Fixture dependency failed$' "$log_dir/out" ||
  fail "the test whose fixture failed is not named as failed: $(cat "$log_dir/out")"
grep -qx 'tests: 2 passed, 4 failed, 2 skipped' <<<"$summary" || fail "wrong total: $summary"
pgrep -f 'sleep 3619' >/dev/null && fail "the hung test's process is left running"
# Action: a configure that fails in a build folder an earlier one left. Expected: the stage fails
# there, with CMake's reason, and never goes on to build and test what the earlier one made.
stages_run misconfigured
grep -Eq '^misconfigured +[0-9]+ s  FAILED ' <<<"$summary" || fail "a failed configure passed: $summary"
grep -q 'configured with TRIPART_BROKEN set' "$log_dir/out" || fail "CMake's reason is not shown: $(cat "$log_dir/out")"
# Action: a cross-build fails (here for want of its cache folder), and a stage asks for it again
# in the same run. Expected: it fails at once, saying so, and is not tried again.
touch "$log_dir/file"
TRIPART_CACHE=$log_dir/file/cache tools/wincross.sh wasm32 gmp >/dev/null 2>&1 && fail "a cross-build without its cache passed"
TRIPART_CACHE=$log_dir/file/cache tools/wincross.sh wasm32 gmp 2>"$log_dir/err" && fail "a failed cross-build passed when asked again"
grep -q '^not built again: .*, earlier in this run$' "$log_dir/err" && ! grep -q 'Not a directory' "$log_dir/err" ||
  fail "the failed cross-build was tried again: $(cat "$log_dir/err")"
# State: the test command's table of stages. Expected: each stage that uses the Windows program
# under Wine installs the window manager its tests' X sessions start (tools/xsession.sh), the
# 32-bit stage as well as the 64-bit one.
while read -r name groups needs; do
  [ "$needs" = windows_program_needs ] || continue
  for group in ${groups//,/ }; do tools/deps.sh list "$group"; done | grep -qx openbox ||
    fail "stage $name does not install openbox, which its window tests start"
done < <(awk "/^stage_table='/ {table = 1; next} table && /^'/ {exit} table && NF" tools/test.sh)
echo "stage runner: passed, failed and not-run stages summed up as they happened"
