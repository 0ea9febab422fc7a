#!/usr/bin/env bash
# ZorvinCD.msi as a managed machine meets it, under Wine's msiexec on a copy of the test prefix:
# the previous version installed silently, this one over it (one entry left), the program and
# its Start-menu shortcut in place and the program working from where it was installed, then a
# silent uninstall that leaves the user's own data (restore points, the history) and nothing else.
# Usage: msi_test.sh WINE64 WINESERVER ZorvinCD.msi ZorvinCD.exe ICON.ico VERSION WORK-FOLDER
# (WINEPREFIX names the test prefix to copy.)
set -euo pipefail
wine64=$1 wineserver=$2 msi=$3 program=$4 icon=$5 version=$6 work=$7
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the prefix the other windows tests use, made while no server runs for it.
"$wineserver" -w
rm -rf "$work"
mkdir -p "$work"
cp -al "$WINEPREFIX" "$work/prefix"
export WINEPREFIX=$work/prefix
trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; rm -rf "$work"' EXIT

# The previous version: the same program packed as an older version.
bash "$root/scripts/windows-msi.sh" "$work/previous.msi" 0.0.1 "$program" "$icon" x64
cp "$msi" "$work/current.msi"

msiexec() { "$wine64" msiexec "$@"; }
# The installed programs' entries of ours, by their help link: "version" per entry.
entries() {
  "$wineserver" -w
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { key = 1; ours = 0; v = ""; next }
       /^\[/ { key = 0 }
       key && /^"DisplayVersion"=/ { v = $0; sub(/^"DisplayVersion"="/, "", v); sub(/"$/, "", v) }
       key && /^"HelpLink"="http:\/\/www.quenly-studio.cn\/Quenly\/Zorvin\/ZorvinCD.html"$/ { ours = 1 }
       /^$/ && key && ours { print v; ours = 0 }' "$WINEPREFIX/system.reg"
}
installed=$WINEPREFIX/drive_c/Program\ Files/ZorvinCD/ZorvinCD.exe
# Wine places a per-machine package's shortcut in the installing user's Programs folder;
# Windows in the common one.
shortcut() { compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/绘影通之CorelDRAW篇.lnk" ||
             compgen -G "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/绘影通之CorelDRAW篇.lnk"; }

msiexec /i 'Z:'"${work//\//\\}"'\previous.msi' /qn || fail "the previous version did not install"
[ "$(entries)" = "0.0.1" ] || fail "after the previous version the entries are: $(entries)"
msiexec /i 'Z:'"${work//\//\\}"'\current.msi' /qn || fail "this version did not install over the previous one"
[ "$(entries)" = "$version" ] || fail "after the upgrade the entries are: $(entries | tr '\n' ' ') (one, $version, expected)"
cmp -s "$installed" "$program" || fail "the installed program is not the one packed"
shortcut >/dev/null || fail "no Start-menu shortcut"
grep -q '"ProductIcon"="C:\\\\windows\\\\Installer\\\\{[0-9A-F-]*}\\\\ZorvinCD.ico"' "$WINEPREFIX/system.reg" ||
  fail "the installed programs show no icon"

# The program from where it was installed; then data of the user's own, as a repair leaves it.
out=$("$wine64" 'C:\Program Files\ZorvinCD\ZorvinCD.exe' --detect --json) || fail "--detect --json failed: $out"
[[ $out == '{"report": '*'"versions": ['*'}'* ]] || fail "--detect --json printed: $out"
out=$("$wine64" 'C:\Program Files\ZorvinCD\ZorvinCD.exe' --version) || fail "--version failed"
first=${out%%$'\n'*}
[ "${first%$'\r'}" = "ZorvinCD $version" ] || fail "--version printed: $out"
user_data=$(compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming" | grep -v /Public/ | head -n 1)/ZorvinCD
mkdir -p "$user_data/Restore/9/20261213T101500000Z"
echo "x" >"$user_data/Restore/9/20261213T101500000Z/manifest.txt"
echo "x" >"$user_data/history.log"

msiexec /x 'Z:'"${work//\//\\}"'\current.msi' /qn || fail "the uninstall failed"
[ -z "$(entries)" ] || fail "an entry is left: $(entries)"
[ ! -e "$WINEPREFIX/drive_c/Program Files/ZorvinCD" ] || fail "the program's folder is left"
! shortcut >/dev/null || fail "the shortcut is left"
[ -f "$user_data/history.log" ] && [ -f "$user_data/Restore/9/20261213T101500000Z/manifest.txt" ] ||
  fail "the user's own data went with the program"
echo "installed, upgraded and uninstalled silently"
