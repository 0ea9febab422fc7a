#!/usr/bin/env bash
# Installs the cross compilers when they are missing (scripts/packages.txt, section windows) and
# cross-builds the Windows targets with mingw-w64: build-windows/ (64-bit, whose tests run under
# Wine) and build-windows/x86/ (32-bit, built and checked, not run), each with ZorvinCD.exe at
# its top. Every program made must import nothing but Windows' own DLLs. Warnings are errors
# under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
werror=OFF
[ -n "${CI:-}" ] && werror=ON

build() {  # build folder, architecture
  cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$2-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZORVIN_WERROR=$werror >/dev/null
  cmake --build "$1" -j"$(nproc)"
  # The program where a user looks for it.
  cp -p "$1/winapp/ZorvinCD.exe" "$1/ZorvinCD.exe"
}

# The DLLs every Windows has; a program of ours may import these and nothing else.
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|uuid|msvcrt|windowscodecs|gdiplus|version|winmm|ws2_32|imm32|uxtheme|dwmapi)\.dll$'

check_imports() {  # build folder, architecture
  local bad=0 exe dll
  while IFS= read -r -d '' exe; do
    while read -r dll; do
      if ! grep -qiE "$allowed" <<<"$dll"; then
        echo "$exe imports $dll, which Windows does not bring" >&2
        bad=1
      fi
    done < <("$2-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  done < <(find "$1" \( -path "$1/x86" -o -name CMakeFiles -o -path "$1/ZorvinCD.exe" \) -prune -o -name '*.exe' -print0)
  return $bad
}

build build-windows x86_64
build build-windows/x86 i686
check_imports build-windows x86_64
check_imports build-windows/x86 i686
