#!/usr/bin/env bash
# What a Windows program of ours must be: it imports nothing but the DLLs every Windows has, and
# ZorvinCD.exe, the one file a user is given, stays under 3,000,000 bytes.
#   windows-program-check.sh OBJDUMP [--program] EXE...
# --program: the EXEs are ZorvinCD.exe itself, whose size is checked too. Each fault is named;
# the status is 1 when there was one.
set -euo pipefail
objdump=$1
shift
program=0
if [ "${1:-}" = --program ]; then
  program=1
  shift
fi

# The DLLs every Windows has; a program of ours may import these and nothing else.
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|uuid|msvcrt|windowscodecs|gdiplus|version|winmm|ws2_32|imm32|uxtheme|dwmapi)\.dll$'
limit=3000000

bad=0
for exe in "$@"; do
  if ! dlls=$("$objdump" -p "$exe" 2>/dev/null); then
    echo "$exe cannot be read as a Windows program" >&2
    bad=1
    continue
  fi
  while read -r dll; do
    if ! grep -qiE "$allowed" <<<"$dll"; then
      echo "$exe imports $dll, which Windows does not bring" >&2
      bad=1
    fi
  done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dlls")
  size=$(stat -c %s "$exe")
  if [ $program = 1 ] && [ "$size" -ge $limit ]; then
    echo "$exe is $size bytes, not under $limit" >&2
    bad=1
  fi
done
exit $bad
