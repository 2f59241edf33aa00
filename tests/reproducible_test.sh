#!/usr/bin/env bash
# The Debian package comes out the same bytes when it is built again from the same source in a
# folder of another name, at another time: packed in BUILD, then the source as it stands (tracked
# and new files) copied elsewhere, configured with CONFIGURE_ARGS (the build's own), built and packed there; on a
# difference diffoscope shows where. Neither package may carry the folder it was built in (the
# compiler cache may hand the second build the first's objects, so that is checked on its own).
# The Windows packages and the page are not built twice here, which would take longer than the
# test command may: tools/release.sh, run in two clones, compares all.
#   reproducible_test.sh SOURCE BUILD CONFIGURE_ARGS...
set -euo pipefail
source "$(dirname "$0")/../tools/config.sh"
need_programs native cpack dpkg-deb diffoscope
source=$1
build=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The source to copy is what git lists; its date is the last commit's, as a release's.
if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: $source is no git checkout (an unpacked source tarball), so its files are not known"
  exit 77
fi
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)

# Packs the build in $1 into $2; prints the package's path.
pack() {
  (cd "$1" && limited "$build_limit" cpack -B "$2") >"$2.log" 2>&1 || { cat "$2.log" >&2; fail "cpack in $1"; }
  ls "$2"/tripart_*.deb
}
# Fails where a file of the package holds the folder it was built in.
no_folder_in() {
  mkdir "$work/root"
  dpkg-deb -x "$1" "$work/root"
  ! grep -rlF "$2" "$work/root" || fail "$1 holds its build's folder $2 in the files above"
  rm -rf "$work/root"
}

first=$(pack "$build" "$work/first")
no_folder_in "$first" "$source"

copy=$work/elsewhere/tripart-again
mkdir -p "$copy"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && tar --null -T - --ignore-failed-read -cf -) | tar -C "$copy" -x -m -f -
limited "$build_limit" cmake -S "$copy" -B "$copy/build/again" "$@" -DTRIPART_TESTS=OFF -DTRIPART_BENCH=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$copy/tools/ccache.sh" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "configuring the copy"; }
limited "$build_limit" cmake --build "$copy/build/again" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "building the copy"; }
second=$(pack "$copy/build/again" "$work/second")
no_folder_in "$second" "$copy"

if ! cmp -s "$first" "$second"; then
  limited 600 diffoscope --text - "$first" "$second" >"$work/diff" 2>&1 || true
  head -n 100 "$work/diff"
  fail "the package built again in $copy differs from the one of $build (diffoscope above)"
fi
echo "the same package from $build and from $copy: $(sha256sum <"$first" | cut -c1-16)"
