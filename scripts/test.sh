#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, the quick ones first: the unit tests,
# the window tests (on X and on a nested Wayland desktop) and the checks against Wine, then the Windows builds with their tests under
# Wine (windows), the Debian package and its checks, a short run of every fuzz target, and the
# unit and window tests again under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (a whole window session among them). Each part says what it does and about how long it takes
# on 2 cores, and how long it took; about 30 minutes in all on a fresh machine, 16 once the
# packages are there.
set -euo pipefail
cd "$(dirname "$0")/.."
parts=9
part=0
started=$SECONDS
since=$SECONDS
step() {  # what, about how long
  [ "$part" -gt 0 ] && echo "   ... took $(((SECONDS - since) / 60)) min $(((SECONDS - since) % 60)) s" >&2
  part=$((part + 1))
  since=$SECONDS
  echo "== $part/$parts $1 (about $2)" >&2
}

step "installing the Debian packages that are missing (scripts/packages.txt)" "10 min the first time, seconds after"
bash scripts/install-deps.sh  # every section
step "building the program and its tests into build/" "5 min, less when little changed"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
step "unit tests" "1 min"
ctest --test-dir build --output-on-failure -j2 -L unit
step "window tests, the Wayland desktop's and checks against Wine itself (gui, wayland, wine)" "5 min"
ctest --test-dir build --output-on-failure -j2 -L 'gui|wayland|wine'
step "Windows builds (mingw-w64, 64 and 32 bit) into build-windows/" "4 min"
bash scripts/build-windows.sh
step "Windows tests under Wine, and the two builds compared (windows)" "3 min"
ctest --test-dir build --output-on-failure -j2 -L windows
ctest --test-dir build-windows --output-on-failure -L windows
step "the Debian package and its checks (lintian, desktop entry, metainfo)" "3 min"
bash scripts/package.sh --check
step "a short run of every fuzz target" "1 min"
bash scripts/fuzz.sh --short
step "unit and window tests under ASan, LSan and UBSan, in build-asan/" "8 min"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZORVIN_SANITIZE=ON -DZORVIN_WERROR=$werror >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2 -L 'unit|gui'
echo "   ... took $(((SECONDS - since) / 60)) min $(((SECONDS - since) % 60)) s" >&2
echo "every test passed in $(((SECONDS - started) / 60)) min" >&2
