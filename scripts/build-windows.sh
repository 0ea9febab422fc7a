#!/usr/bin/env bash
# Installs the cross compilers when they are missing (scripts/packages.txt, section windows) and
# cross-builds the Windows targets with mingw-w64: build-windows/ (64-bit, whose tests run under
# Wine) and build-windows/x86/ (32-bit, built and checked, not run), each with ZorvinCD.exe and
# its installer package ZorvinCD.msi at its top. Every program made must import nothing but
# Windows' own DLLs, and ZorvinCD.exe must stay under 3,000,000 bytes
# (scripts/windows-program-check.sh). Warnings are errors under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
werror=OFF
[ -n "${CI:-}" ] && werror=ON

build() {  # build folder, architecture
  cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$2-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZORVIN_WERROR=$werror >/dev/null
  cmake --build "$1" -j"$(nproc)"
}

check() {  # build folder, architecture
  local objdump="$2-w64-mingw32-objdump"
  local exes=()
  mapfile -d '' exes < <(find "$1" \( -path "$1/x86" -o -name CMakeFiles -o -path "$1/ZorvinCD.exe" \) -prune \
                              -o -name '*.exe' -print0)
  bash scripts/windows-program-check.sh "$objdump" "${exes[@]}"
  bash scripts/windows-program-check.sh "$objdump" --program "$1/ZorvinCD.exe"
}

build build-windows x86_64
build build-windows/x86 i686
check build-windows x86_64
check build-windows/x86 i686
