#!/usr/bin/env bash
# The Windows Installer package under Wine, as a school's IT would use it: a silent install
# puts the program, its texts and the Start-menu shortcut "Dreiecke" in place and enters it in
# the installed programs; the shortcut starts the program; a package with a higher version
# replaces it (one copy stays), one with a lower version does not; a silent removal leaves no
# file, shortcut or registry key behind.
#   msi_test.sh MSI WXS STAGE ARCH
# STAGE is the folder the package was built from (wixl builds the other versions from it); ARCH
# is x86 or x64. Runs in an X server of its own (tools/xsession.sh); WINE names the loader.
set -euo pipefail
[ -n "${TRIPART_XSESSION:-}" ] || exec "$(dirname "$0")/../../tools/xsession.sh" "$0" "$@"
msi=$(realpath "$1")
wxs=$(realpath "$2")
stage=$3
arch=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
source "$(dirname "$0")/../../tools/config.sh"
# A Wine prefix of its own, as a machine that never had the program.
export WINEPREFIX=$work/wine
trap 'wine_server_stop; rm -rf "$work"' EXIT
wine_server_start
version=$(project_version)
IFS=. read -r major minor patch <<<"$version"
win64=$([ "$arch" = x64 ] && echo yes || echo no)
for v in "$major.$minor.$((patch + 1))" "$major.$minor.$patch"; do
  (cd "$stage" && wixl -a "$arch" -D Version="$v" -D Win64="$win64" -D Bin=. -o "$work/tripart-$v.msi" "$wxs")
done
newer=$work/tripart-$major.$minor.$((patch + 1)).msi

c="$WINEPREFIX/drive_c"
if [ "$arch" = x64 ]; then
  dir="$c/Program Files/tripart"
  software='HKLM\Software'
else
  dir="$c/Program Files (x86)/tripart"
  software='HKLM\Software\Wow6432Node'
  # A 32-bit Windows (a prefix of 32-bit Wine) has one Program Files, and no second view of
  # the registry.
  if [ ! -d "$c/Program Files (x86)" ]; then
    dir="$c/Program Files/tripart"
    software='HKLM\Software'
  fi
fi
uninstall="$software\Microsoft\Windows\CurrentVersion\Uninstall"
# The package's own key, which holds the shortcut's component.
own_key="$software\tripart"
# For all users (ALLUSERS=1) Windows puts the shortcut into the common Start menu; Wine 8
# resolves the package's Start-menu folder to the installing user's.
shortcuts=("$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Dreiecke.lnk"
  "$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dreiecke.lnk")
title="Dreiecke mit dem Umfang n und ganzzahligen Seitenlängen"

# A hang is a failure, never a refusal.
msiexec() {
  local status=0
  limited "$program_limit" "$WINE" msiexec "$1" "Z:${2//\//\\}" /qn >/dev/null 2>&1 || status=$?
  [ "$status" != 124 ] || fail "msiexec $1 did not end"
  return "$status"
}
# The installed programs as the registry lists them, in `registered`, and this program's
# entries in `listed`, one "version" line each. reg failing fails the test: an empty list read
# from a query that failed would pass for a removal.
entries() {
  registered=$(limited 60 "$WINE" reg query "$uninstall" /s 2>&1 | tr -d '\r') ||
    fail "reg query $uninstall failed: $(tail -n1 <<<"$registered")"
  listed=$(awk '/^HKEY/ {mine = 0} /DisplayName.*Dreiecke \(tripart/ {mine = 1} mine && /DisplayVersion/ {print $NF}' <<<"$registered")
}
# Whether the package's own key is there: reg's status is 1 for any error, and only its message
# (in Wine's English) tells a missing key from a query that failed.
own_key_there() {
  local out status=0
  out=$(LC_ALL=C limited 60 "$WINE" reg query "$own_key" /s 2>&1) || status=$?
  [ "$status" != 0 ] || return 0
  [ "$status" = 1 ] && grep -q 'Unable to find the specified registry key' <<<"$out" && return 1
  fail "reg query $own_key failed (status $status): $(tail -n1 <<<"$out")"
}

# Install.
msiexec /i "$msi" || fail "the silent install failed"
for file in tripart.exe LIESMICH.txt LIZENZEN.txt QT-LIZENZEN.txt GPL-3.txt LGPL-3.txt; do
  [ -s "$dir/$file" ] || fail "no $file in $dir"
done
shortcut=
for candidate in "${shortcuts[@]}"; do
  [ -s "$candidate" ] && shortcut=$candidate
done
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
entries
[ "$listed" = "$version" ] || fail "installed programs list: '$listed'"
grep -q 'Publisher.*Die Entwickler von tripart' <<<"$registered" || fail "no publisher in the installed programs list"
own_key_there || fail "no key $own_key"
echo "installed $version: program, texts, shortcut (${shortcut#"$c/"}), entry in the installed programs"

# The shortcut starts the program.
timeout --kill-after=10 120 "$WINE" start /unix "$shortcut" >/dev/null 2>&1 &
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the shortcut opened no window"
# Closed as a user closes it, and gone before the next package touches its files.
for _ in $(seq 10); do
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
  sleep 1
  pgrep -f 'tripart\\tripart\.exe' >/dev/null || break
done
pgrep -f 'tripart\\tripart\.exe' >/dev/null && fail "the program is still running after its window was closed"
echo "the shortcut starts the program"

# A newer version replaces it; an older one does not replace the newer.
msiexec /i "$newer" || fail "installing the newer version failed"
entries
[ "$listed" = "$major.$minor.$((patch + 1))" ] || fail "after the upgrade: '$listed'"
# Refused by the package's downgrade rule, which ends the install with Windows Installer's
# ERROR_INSTALL_FAILURE (1603); Wine's status is a program's exit code's lowest byte. Any other
# status is another failure, not the refusal.
status=0
msiexec /i "$msi" || status=$?
[ "$status" != 0 ] || fail "an older version installed over a newer one"
[ "$status" = $((1603 % 256)) ] || fail "installing an older version failed otherwise than by its refusal (status $status)"
entries
[ "$listed" = "$major.$minor.$((patch + 1))" ] || fail "after the refused downgrade: '$listed'"
echo "a newer version replaces the older; an older one is refused"

# Remove.
msiexec /x "$newer" || fail "the silent removal failed"
[ ! -e "$dir" ] || fail "$dir is left: $(ls "$dir")"
for candidate in "${shortcuts[@]}"; do
  [ ! -e "$candidate" ] || fail "the shortcut is left: $candidate"
done
entries
[ -z "$listed" ] || fail "the installed programs still list it"
! own_key_there || fail "the registry key $own_key is left"
echo "removed: no file, shortcut or registry key left"
