#!/usr/bin/env bash
# Builds the Windows Installer package of ZorvinCD.exe (packaging/windows/ZorvinCD.wxs) with
# msitools' wixl: per machine into Program Files, a Start-menu shortcut with the program's icon,
# an entry in the installed programs, an upgrade replacing an older version.
# Usage: windows-msi.sh OUTPUT.msi VERSION PROGRAM.exe ICON.ico x64|x86
set -euo pipefail
# The texts below are UTF-8, and the tools read their arguments in the locale's character set.
export LC_ALL=C.UTF-8
out=$1 version=$2 program=$3 icon=$4 arch=$5
root=$(cd "$(dirname "$0")/.." && pwd)
case $arch in
  x64) programFiles=ProgramFiles64Folder win64=yes ;;
  x86) programFiles=ProgramFilesFolder win64=no ;;
  *) echo "windows-msi.sh: no architecture $arch (x64 or x86)" >&2; exit 2 ;;
esac
command -v wixl >/dev/null && command -v msibuild >/dev/null ||
  { echo "windows-msi.sh: wixl and msibuild are missing (bash scripts/install-deps.sh windows)" >&2; exit 1; }

# The package's texts, as the description defines them.
text() { sed -n "s/^ *<?define $1 = \"\(.*\)\" ?>\$/\1/p" "$root/packaging/windows/ZorvinCD.wxs"; }
name=$(text ProductName) publisher=$(text Publisher) shortcutComment=$(text ShortcutComment) downgrade=$(text Downgrade)
[ -n "$name" ] && [ -n "$publisher" ] && [ -n "$shortcutComment" ] && [ -n "$downgrade" ] ||
  { echo "windows-msi.sh: a text is missing from ZorvinCD.wxs" >&2; exit 1; }

# wixl looks for the files it packs beside the description.
stage=$(mktemp -d "${TMPDIR:-/tmp}/zorvincd-msi.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$root/packaging/windows/ZorvinCD.wxs" "$stage/"
cp "$program" "$stage/ZorvinCD.exe"
cp "$icon" "$stage/ZorvinCD.ico"
(cd "$stage" && wixl -a "$arch" -D Version="$version" -D ProgramFiles=$programFiles -D Win64=$win64 \
   -o ZorvinCD.msi ZorvinCD.wxs)

# wixl (0.101) writes the tables before it gives the database its code page, and every text
# beyond ASCII comes out empty. The code page is set afterwards and the Chinese texts written
# again; in code page 936 they reach every Windows whole, whatever its own code page.
printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
msibuild "$stage/ZorvinCD.msi" -i "$stage/_ForceCodepage.idt"
sql() { msibuild "$stage/ZorvinCD.msi" -q "$1"; }
sql "UPDATE \`Property\` SET \`Value\` = '$name' WHERE \`Property\` = 'ProductName'"
sql "UPDATE \`Property\` SET \`Value\` = '$publisher' WHERE \`Property\` = 'Manufacturer'"
# A shortcut's file name as Windows Installer wants it: a short name for old file systems, the
# long one after the bar.
sql "UPDATE \`Shortcut\` SET \`Name\` = 'ZORVINCD.LNK|$name', \`Description\` = '$shortcutComment' WHERE \`Shortcut\` = 'StartMenu'"
sql "UPDATE \`LaunchCondition\` SET \`Description\` = '$downgrade' WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'"
mv "$stage/ZorvinCD.msi" "$out"
