#!/usr/bin/env bash
# One release of the commit checked out, into dist/release/VERSION/: the Debian package, the
# Windows Installer packages and zips for 32-bit and 64-bit Windows, the web page as one file and
# its folder for a web server as a zip, the source as a tarball, for each package its bill of
# materials (PACKAGE.spdx.json, tools/sbom.py), the release notes in German and English (from
# packaging/changelog), and SHA256SUMS over all of it.
#   tools/release.sh [PART...]   PART: deb, web, win32, win64, source (all of them unless named);
#                                with only some, the folder holds only those, and the notes and
#                                SHA256SUMS are theirs
# Every file is the same whenever and in whichever clone it is built from the same commit on a
# machine with the same Debian packages: the dates in it are the commit's (SOURCE_DATE_EPOCH),
# the build's folders stay out of the binaries (CMakeLists.txt), archives list their files in
# one order with one date. It builds with the test command's presets, its packages
# (tools/deps.sh) and its cache, so that the Qt and GMP cross-built for a test run serve here.
# A package that cannot be built here is named at the end with the reason, after all the others
# are made; then the release is incomplete and the status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "tools/release.sh: the tree has changes no commit holds; a release is made from a commit" >&2
  exit 2
fi
version=$(project_version)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
out=dist/release/$version
logs=build-logs/release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out" "$logs"
mkdir -p "$out" "$logs"
missing=()

# Runs one part of the release with its output also in its log; a part that fails is named in
# the summary with its last line, and the others go on.
part() {
  local name=$1 status
  shift
  echo "== $name"
  set +e
  (
    set -e
    "$@"
  ) 2>&1 | tee "$logs/$name.log"
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" = 0 ] || missing+=("$name: $(grep -v '^\s*$' "$logs/$name.log" | tail -n1) (log: $logs/$name.log)")
}

# A folder's files dated SOURCE_DATE_EPOCH and zipped in the order of their names, without the
# owner's ids or the extra time fields (-X).
zip_folder() {
  local folder=$1 zip=$2
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$(dirname "$folder")" && find "$(basename "$folder")" | sort | zip -X -q -@ "$zip")
}

debian_package() {
  tools/deps.sh group native
  preset_dir release >/dev/null
  limited "$build_limit" cmake --build --preset release
  (cd "$(preset_folder release)" && limited "$build_limit" cpack -B "$work/deb" >"$work/cpack.log") ||
    { cat "$work/cpack.log"; return 1; }
  cp "$work"/deb/tripart_"$version"_*.deb "$out/"
  tools/sbom.py deb "$out"/tripart_"$version"_*.deb "$(ls "$out"/tripart_"$version"_*.deb).spdx.json"
}

windows_packages() {
  local package
  arch_names "$1"
  tools/deps.sh group native "mingw$bits" packaging
  windows_env "$1"
  preset_dir "$program_preset" >/dev/null
  limited "$build_limit" cmake --build --preset "$program_preset" --target windows_packages
  for package in tripart-"$version"-win"$bits".{zip,msi}; do
    cp "dist/$package" "$out/"
    tools/sbom.py windows "$out/$package" "$out/$package.spdx.json" "$out/tripart-$version-win$bits.zip" \
      "$TRIPART_WIN_QT" "$TRIPART_WIN_GMP"
  done
}

web_page() {
  local folder=$work/tripart-$version-web
  tools/deps.sh group native web
  web_env
  tools/web.sh
  cp dist/tripart.html "$out/tripart-$version.html"
  cp -r dist/web "$folder"
  zip_folder "$folder" "$PWD/$out/tripart-$version-web.zip"
  for package in tripart-"$version".html tripart-"$version"-web.zip; do
    tools/sbom.py page "$out/$package" "$out/$package.spdx.json" "$TRIPART_WASM_GMP"
  done
}

# git archive dates every file with the commit's time and lists them in the tree's order.
source_tarball() {
  git archive --format=tar --prefix="tripart-$version/" HEAD | gzip -9 -n >"$out/tripart-$version.tar.gz"
}

release_notes() {
  tools/releasenotes.py packaging/changelog "$out"
}

all_parts=(deb web win32 win64 source)
parts=("${@:-${all_parts[@]}}")
for name in "${parts[@]}"; do
  [[ " ${all_parts[*]} " == *" $name "* ]] || { echo "usage: $0 [${all_parts[*]}]..." >&2; exit 2; }
done
# Each part on its own, never in a condition (`||`, `if`): there the shell ignores `set -e`, also
# inside the part.
for name in "${all_parts[@]}"; do
  [[ " ${parts[*]} " == *" $name "* ]] || continue
  case $name in
  deb) part deb debian_package ;;
  web) part web web_page ;;
  win32) part win32 windows_packages i686 ;;
  win64) part win64 windows_packages x86_64 ;;
  source) part source source_tarball ;;
  esac
done
part notes release_notes
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort | xargs -d '\n' sha256sum -- >SHA256SUMS &&
  sha256sum --quiet -c SHA256SUMS)

echo
echo "== $out"
(cd "$out" && ls -l --time-style=+ | sed 1d | awk '{printf "%10d  %s\n", $5, $NF}')
if [ "${#missing[@]}" -gt 0 ]; then
  echo "INCOMPLETE: not built:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
