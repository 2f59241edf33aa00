#!/usr/bin/env bash
# Debian's own archive, as this machine's apt is set up for it, and the source packages the
# cross-builds are made from.
#   debsource.sh archive [CODENAME]           the archive apt takes its release from (one-line
#                                             and deb822 sources alike): its address on the
#                                             first line, on the second the keyring its entry
#                                             names (empty when apt's trusted keys apply)
#   debsource.sh version PACKAGE              the newest version of that source package
#   debsource.sh unpack PACKAGE VERSION DIR   its source, Debian's patches applied, in DIR
#   debsource.sh orig PACKAGE VERSION         the path of its upstream tarball
# The sources come through an apt configuration of their own in the project's cache folder
# (tools/config.sh's cache_dir) with a deb-src line for that archive, so the machine's own lists stay as they are; the
# scripts follow whatever mirror a machine is set up with. Its index is fetched again when it is
# a day old, so that a security update of a source reaches the builds.
set -euo pipefail
tools=$(dirname "$0")
source "$tools/config.sh"

archive() {
  local codename=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")} uri entry
  read -r uri entry < <(apt-get indextargets --format '$(REPO_URI) $(SOURCESENTRY)' "Release: $codename" "Target-Of: deb") || true
  if [ -z "$uri" ]; then
    echo "apt has no index of $codename: run apt-get update, or add the release to the sources" >&2
    exit 1
  fi
  echo "$uri"
  # apt names the entry as FILE:N, the Nth line of a one-line list or the Nth stanza of a deb822 file.
  case ${entry%:*} in
  *.sources) awk -v RS= -v n="${entry##*:}" 'NR == n' "${entry%:*}" | sed -n 's/^Signed-By: *\(\/.*\)/\1/p' ;;
  *) sed -n "${entry##*:}s/.*signed-by=\([^] ]*\).*/\1/p" "${entry%:*}" ;;
  esac | head -n1 | grep . || echo
}

[ "${1:-}" != archive ] || { archive "${2:-}"; exit 0; }

cache=$(cache_dir)
apt_dir=$cache/apt
src=$cache/src
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoDropPrivs=true)
newest() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1
}
# The deb-src line and its index, fetched when there is none or it is a day old (the stamp
# updated says when it was last fetched); two builds may start side by side. Where the archive
# cannot be reached, an index there is is used as it is.
sources_for() {
  local stamp=$apt_dir/updated
  mkdir -p "$apt_dir/lists/partial"
  exec {lock}>"$apt_dir/.lock"
  flock "$lock"
  if [ ! -f "$apt_dir/sources.list" ] || [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ] ||
    [ -z "$(newest "$1")" ]; then
    local where
    where=$(archive)
    local uri keyring
    uri=$(sed -n 1p <<<"$where")
    keyring=$(sed -n 2p <<<"$where")
    echo "deb-src ${keyring:+[signed-by=$keyring] }$uri $(. /etc/os-release && echo "$VERSION_CODENAME") main" \
      >"$apt_dir/sources.list"
    if limited "$install_limit" apt-get "${apt_opts[@]}" update -qq >&2; then
      touch "$stamp"
    elif [ -n "$(newest "$1")" ]; then
      echo "the index of Debian's sources could not be fetched again; using the one there is" >&2
    else
      exit 1
    fi
  fi
  flock -u "$lock"
}
download() {
  local package=$1 version=$2
  mkdir -p "$src"
  [ -f "$src/${package}_${version#*:}.dsc" ] ||
    (cd "$src" && limited "$install_limit" apt-get "${apt_opts[@]}" source --download-only -qq "$package=$version" 2>&1 |
      grep -v '^W: Download is performed unsandboxed' >&2 || true)
  [ -f "$src/${package}_${version#*:}.dsc" ] || { echo "could not download the source of $package $version" >&2; exit 1; }
}

case ${1:-} in
version)
  sources_for "$2"
  newest "$2"
  ;;
unpack)
  package=$2 version=$3 into=$4
  [ -d "$into" ] && exit 0
  sources_for "$package"
  download "$package" "$version"
  mkdir -p "$(dirname "$into")"
  # apt has checked the files against the signed index; the keyring dpkg-source would check the
  # signature of the .dsc with is no build dependency, so its warning about it is dropped.
  dpkg-source -x "$src/${package}_${version#*:}.dsc" "$into" >/dev/null 2>&1 ||
    dpkg-source -x "$src/${package}_${version#*:}.dsc" "$into"
  ;;
orig)
  package=$2 version=$3
  sources_for "$package"
  download "$package" "$version"
  upstream=${version#*:}
  ls "$src/${package}_${upstream%-*}".orig.tar.*
  ;;
*)
  echo "usage: $0 archive [CODENAME] | version PACKAGE | unpack PACKAGE VERSION DIR | orig PACKAGE VERSION" >&2
  exit 2
  ;;
esac
