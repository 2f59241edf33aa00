#!/usr/bin/env bash
# Installs the Debian packages still missing for one purpose (tools/packages.txt lists them
# group by group):
#   tools/deps.sh run            what building and starting the program needs
#   tools/deps.sh test [NAME...] what every stage of tools/test.sh needs (or these groups of it),
#                                group by group; a group that cannot be installed is named with
#                                apt's reason, and the others are installed all the same
#   tools/deps.sh group NAME...  only these groups; fails when one of them cannot be installed
#   tools/deps.sh list run|test|NAME   prints the packages and installs nothing
# TRIPART_APT_FAIL="GROUP..." makes those groups fail to install, installed or not, to check
# the paths that handle it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
list=tools/packages.txt
# The test command's groups, in the order of the list; npm only when a stage asks for it.
mapfile -t group_order < <(sed -n 's/^\([a-z0-9]*\):.*/\1/p' "$list" | grep -vx 'run\|npm')

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# One index that fails (a mirror in the middle of a sync) is no reason to stop: apt tries each
# download again, and then apt-get install decides with the lists it has. Once a run.
updated=
update() {
  [ -z "$updated" ] || return 0
  updated=1
  local log
  log=$(limited "$install_limit" "${sudo_cmd[@]}" apt-get update -qq -o Acquire::Retries=3 -o DPkg::Lock::Timeout=300 2>&1) ||
    { echo "apt-get update failed; going on with the lists there are:"; grep '^[EW]:' <<<"$log" | head -n 3; } >&2
}

# Installs what is missing of the packages $2...; on failure prints one line naming them, the
# purpose $1 and apt's reason, and returns 1.
install() {
  local purpose=$1
  shift
  local missing forced=
  mapfile -t missing < <(missing_of "$@")
  for name in $purpose; do
    [[ " ${TRIPART_APT_FAIL:-} " != *" $name "* ]] || forced=1
  done
  if [ -n "$forced" ]; then
    echo "cannot install for $purpose: ${missing[*]:-$*} (TRIPART_APT_FAIL names it)" >&2
    return 1
  fi
  [ "${#missing[@]}" -gt 0 ] || return 0
  echo "Installing for $purpose: ${missing[*]}"
  if [[ " ${missing[*]} " == *":i386 "* || " ${missing[*]} " == *" wine32 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    updated=
  fi
  update
  local log reason status=0 policy=/usr/sbin/policy-rc.d
  # No package starts a service of the machine's (nginx would take port 80): the tests start
  # what they need themselves. Debian's way: a policy that refuses every start while apt runs.
  local own_policy=
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    own_policy=1
  fi
  log=$(DEBIAN_FRONTEND=noninteractive limited "$install_limit" "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "${missing[@]}" 2>&1) || status=$?
  [ -z "$own_policy" ] || "${sudo_cmd[@]}" rm -f "$policy"
  [ "$status" != 0 ] || return 0
  # apt names the package it cannot have on a line of its own, and the error on an E: line.
  reason=$( (grep -E '^ [^ ].*(Depends|PreDepends|Breaks|Conflicts):' <<<"$log" | head -n1
    grep '^E:' <<<"$log" | head -n1) | sed 's/^ *//' | paste -sd ' ' -)
  echo "cannot install for $purpose: ${missing[*]} (apt: ${reason:-$(tail -n1 <<<"$log")})" >&2
  return 1
}

# The packages of these groups, each once.
packages_of() {
  local name
  for name in "$@"; do
    grep -q "^$name:" "$list" || { echo "no such group: $name" >&2; exit 2; }
  done
  awk -v names=" $* " '/^#/ {next} /^[^ ]/ {take = index(names, " " substr($1, 1, length($1) - 1) " ")} take' "$list" |
    tr ' ' '\n' | grep -v ':$' | while read -r name; do
      case $name in
      @*) packages_of "${name#@}" ;;
      *) echo "$name" ;;
      esac
    done | awk 'NF && !seen[$0]++'
}

case ${1:-} in
run)
  mapfile -t packages < <(packages_of run)
  install "the program" "${packages[@]}"
  ;;
test)
  # Without the native group nothing can be tested; the stages of tools/test.sh say what they
  # could not do without any other.
  shift
  for group in "${group_order[@]}"; do
    [ $# = 0 ] || [[ " $* " == *" $group "* ]] || continue
    mapfile -t packages < <(packages_of "$group")
    install "$group" "${packages[@]}" || [ "$group" != native ] || exit 1
  done
  ;;
group)
  shift
  mapfile -t packages < <(packages_of "$@")
  install "$*" "${packages[@]}"
  ;;
list)
  case ${2:-} in
  run) packages_of run ;;
  test) packages_of "${group_order[@]}" ;;
  '') echo "usage: $0 list run|test|GROUP" >&2; exit 2 ;;
  *) packages_of "$2" ;;
  esac
  ;;
*)
  echo "usage: $0 run | test | group NAME... | list run|test|NAME" >&2
  exit 2
  ;;
esac
