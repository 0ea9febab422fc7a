#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite (unit, gui, wine), the
# Debian package and its checks, the Windows builds with their tests under Wine (windows), a
# short run of every fuzz target, then the unit and window tests again under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer (a whole window session among them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh  # every section of scripts/packages.txt
bash scripts/build.sh
bash scripts/build-windows.sh  # before the suite: its windows test compares the two builds
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
bash scripts/package.sh --check
ctest --test-dir build-windows --output-on-failure -L windows
bash scripts/fuzz.sh --short
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZORVIN_SANITIZE=ON -DZORVIN_WERROR=$werror >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2 -L 'unit|gui'
