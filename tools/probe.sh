#!/usr/bin/env bash
# Tells whether this machine can do one thing the tests need; exits 0 when it can, and otherwise
# prints the reason on one line and exits 1:
#   tools/probe.sh exec32    run 32-bit x86 Linux code (a tiny -m32 program, built and started)
#   tools/probe.sh wine32    run 32-bit Windows programs (32-bit code and Debian's wine32)
#   tools/probe.sh wine64    run 64-bit Windows programs (Debian's wine64)
# TRIPART_NO_EXEC32=1 makes exec32 and wine32 answer "cannot", so that the stages' paths for a
# machine without 32-bit execution are checked on a machine that has it.
# Where TRIPART_PROBES names a folder (the test command's, for one run), each question is put to
# the machine once and its answer kept there, as git's test library does with its lazy
# prerequisites.
set -euo pipefail
source "$(dirname "$0")/config.sh"

no_exec32() {
  [ -n "${TRIPART_NO_EXEC32:-}" ] || return 1
  echo "TRIPART_NO_EXEC32 is set: the machine counts as one that cannot execute 32-bit x86 code"
}

exec32() {
  local work out status=0
  work=$(mktemp -d)
  if ! out=$(gcc -m32 -x c - -o "$work/p" <<<'int main(void) { return sizeof(void*) == 4 ? 0 : 1; }' 2>&1); then
    echo "cannot build 32-bit x86 code: $(head -n1 <<<"$out")"
    status=1
  elif ! out=$("$work/p" 2>&1); then
    echo "this machine cannot execute 32-bit x86 code (${out##*: })"
    status=1
  fi
  rm -rf "$work"
  return "$status"
}

loader() {
  local loader=$1 package=$2 out
  [ -x "$loader" ] || { echo "$package is not installed"; return 1; }
  out=$("$loader" --version 2>&1) || { echo "$loader does not start: $(head -n1 <<<"$out")"; return 1; }
}

wine32() { exec32 && loader "$(wine_loader i686)" wine32; }
wine64() { loader "$(wine_loader x86_64)" wine64; }

# The answer as "STATUS REASON", asked once where TRIPART_PROBES keeps answers.
answer() {
  local file=${TRIPART_PROBES:-}/$1 reason status=0
  if [ -z "${TRIPART_PROBES:-}" ] || [ ! -f "$file" ]; then
    reason=$("$1") || status=$?
    [ -z "${TRIPART_PROBES:-}" ] || echo "$status $reason" >"$file"
    echo "$status $reason"
  else
    cat "$file"
  fi
}

case ${1:-} in
exec32 | wine32 | wine64)
  case $1 in exec32 | wine32) ! no_exec32 || exit 1 ;; esac
  read -r status reason < <(answer "$1")
  [ -z "$reason" ] || echo "$reason"
  exit "$status"
  ;;
*) echo "usage: $0 exec32|wine32|wine64" >&2; exit 2 ;;
esac
