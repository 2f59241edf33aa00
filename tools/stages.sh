# Runs the stages of a test command and sums them up; sourced by tools/test.sh, with
# tools/config.sh.
#
# run_stages RUNNER NAME... runs each stage by the shell function RUNNER, which finds the
# stage's name in $stage. A stage runs in a subshell under `set -e`, its output shown
# and kept in $log_dir/NAME.log. It ends "not run" only through need_packages (a package that
# could not be installed) or cannot_run (an ability the machine lacks, after `can` said so), and
# adds its tests to the count through counted_junit, run_workflow or run_ctest.
#
# run_stages prints one line per stage, passed (with its number of tests), FAILED (with
# the signal that ended it, and the programs that overran their time limit, tools/config.sh's
# `limited`, or CTest's, or were killed before it, as for want of memory), or
# not run with the reason, and the time it took, with the number of skipped tests where there
# were any (each named with its reason in the log); then the total as "tests: N passed, N failed,
# N skipped".
# It returns 1 when any stage failed. Call it on its own, not in a condition (`if`, `||`): there
# the shell ignores `set -e`, also in the stages.

not_run() {
  echo "$*" >"$stage_dir/not_run"
  exit 77
}
# Whether the packages of these groups (tools/deps.sh) are there; if not, the reason goes where
# cannot_run finds it. A group that could not be installed at the start ($log_dir/deps.log) is
# not tried again.
have_packages() {
  local group why
  for group in "$@"; do
    if ! why=$(grep -s -m1 "^cannot install for $group: " "$log_dir/deps.log"); then
      why=$("$tripart_top/tools/deps.sh" group "$group" 2>&1 >/dev/null) && continue
      why=$(grep -m1 '^cannot install for ' <<<"$why") || why="cannot install for $group"
    fi
    echo "packages that could not be installed for ${why#cannot install for }" >"$stage_dir/cannot"
    return 1
  done
}
# The packages of these groups, or "not run".
need_packages() {
  have_packages "$@" || cannot_run
}
# Whether the machine can do it (tools/probe.sh); cannot_run then ends the stage with the reason.
can() {
  "$tripart_top/tools/probe.sh" "$1" >"$stage_dir/cannot"
}
cannot_run() {
  not_run "$(cat "$stage_dir/cannot")"
}
# How the stage ran, where it had a choice (QEMU or the machine's own processor, say): the
# summary line gives it after the count.
stage_note() {
  echo "$*" >"$stage_dir/note"
}
# The per-case results of a JUnit report (tools/junitreport.py) go into the stage's count, the
# failed and skipped cases named; no report, or none with a case in it, is one failure. Returns non-zero
# when a case failed, or else the status given second (that of the program that wrote it).
counted_junit() {
  local report
  report=$("$tripart_top/tools/junitreport.py" "$1") || { echo "$report"; echo "0 1 0" >>"$stage_dir/counts"; return 1; }
  sed '$d' <<<"$report"
  tail -n1 <<<"$report" >>"$stage_dir/counts"
  local counts
  read -r -a counts <<<"${report##*$'\n'}"
  [ "${counts[1]}" = 0 ] && return "${2:-0}"
}
# A configure preset of CMakePresets.json and its build preset; build_dir is its folder.
configure() {
  build_dir=$(preset_dir "$1")
  limited "$build_limit" cmake --build --preset "$1"
}
# The JUnit file CTest writes for a test preset, as the presets' one outputJUnitFile names it.
junit_file() {
  local file
  file=$(sed -n 's/.*"outputJUnitFile": *"\([^"]*\)".*/\1/p' CMakePresets.json | head -n1)
  file=${file//'${sourceDir}'/$PWD}
  echo "${file//'${presetName}'/$1}"
}
# A workflow preset (configure, build, test: CMakePresets.json's, under the build limit), its
# tests counted from its test preset's JUnit file (of the same name), or from the report that
# counted_report names where the stage's test writes its cases' own.
run_workflow() {
  local preset=$1
  counted_run "${counted_report:-$(junit_file "$preset")}" limited "$build_limit" cmake --workflow --preset "$preset"
}
# The tests of a test preset (its time limit per test, its JUnit file), with ctest's options
# after it, counted from that file.
run_ctest() {
  local preset=$1
  shift
  counted_run "$(junit_file "$preset")" ctest --preset "$preset" "$@"
}
# Runs a command that runs tests (CTest itself, or a workflow that ends in it) with every core,
# names the tests CTest stopped at their limit or saw killed, and counts REPORT, which the run
# writes (a report left from an earlier run would be counted as this run's).
counted_run() {
  local report=$1 out=$stage_dir/ctest.$RANDOM status=0 oom
  shift
  rm -f "$report"
  oom=$(oom_kills)
  CTEST_PARALLEL_LEVEL=$(nproc) "$@" 2>&1 | tee "$out" || status=$?
  sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*Timeout +([0-9.]+) sec.*/\1 (\2 s)/p' "$out" >>"$TRIPART_HUNG"
  sed -nE "s/.*Test +#[0-9]+: ([^ ]+) .*Subprocess killed.*/\1 ($(killed_how "$oom"))/p" "$out" >>"$TRIPART_KILLED"
  counted_junit "$report" "$status"
}

run_stages() {
  local runner=$1 stage status took tests failures result start oom signal skipped any_failed=0
  local passed_tests=0 failed_tests=0 skipped_tests=0
  local summary=()
  shift
  mkdir -p "$log_dir"
  for stage in "$@"; do
    stage_dir=$(mktemp -d)
    export TRIPART_HUNG=$stage_dir/hung TRIPART_KILLED=$stage_dir/killed
    echo "== $stage"
    start=$SECONDS
    oom=$(oom_kills)
    (
      set -e
      "$runner"
    ) 2>&1 | tee "$log_dir/$stage.log"
    status=${PIPESTATUS[0]}
    took=$((SECONDS - start))
    tests=0
    failures=0
    skipped=0
    if [ -f "$stage_dir/counts" ]; then
      read -r tests failures skipped < <(awk '{p += $1; f += $2; s += $3} END {print p, f, s}' "$stage_dir/counts")
    fi
    if [ "$status" = 0 ]; then
      result="passed ($tests tests"
      [ "$skipped" = 0 ] || result="$result, $skipped skipped"
      result="$result)"
      [ ! -s "$stage_dir/note" ] || result="$result, $(cat "$stage_dir/note")"
    elif [ "$status" = 77 ] && [ -f "$stage_dir/not_run" ]; then
      result="not run: $(cat "$stage_dir/not_run")"
      [ "$tests" = 0 ] || result="$result; $tests tests passed before that"
    else
      result="FAILED (exit status $status"
      # A signal's status is 128 and its number; SIGKILL's is also the out-of-memory killer's.
      if [ "$status" = 137 ]; then
        result="$result, $(killed_how "$oom")"
      elif [ "$status" -gt 128 ] && signal=$(kill -l "$status" 2>/dev/null); then
        result="$result, ended by SIG$signal"
      fi
      [ ! -s "$TRIPART_HUNG" ] || result="$result; stopped at its time limit: $(paste -sd, "$TRIPART_HUNG" | sed 's/,/, /g')"
      [ ! -s "$TRIPART_KILLED" ] || result="$result; killed before its time limit: $(paste -sd, "$TRIPART_KILLED" | sed 's/,/, /g')"
      result="$result; log: $log_dir/$stage.log)"
      any_failed=1
      # A stage that failed before its tests counts as one failed test.
      [ "$failures" -gt 0 ] || failures=1
    fi
    passed_tests=$((passed_tests + tests))
    failed_tests=$((failed_tests + failures))
    skipped_tests=$((skipped_tests + skipped))
    summary+=("$(printf '%-15s %5d s  %s' "$stage" "$took" "$result")")
    rm -rf "$stage_dir"
  done
  echo
  echo "== Summary"
  printf '%s\n' "${summary[@]}"
  echo "tests: $passed_tests passed, $failed_tests failed, $skipped_tests skipped"
  return "$any_failed"
}
