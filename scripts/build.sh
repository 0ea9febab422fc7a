#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors under CI). Arguments name the targets
# to build; none builds everything. The tests are part of the build when GoogleTest is
# installed (scripts/test.sh installs it; building only the program does not need it).
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ -n "${CI:-}" ] && werror=ON
tests=OFF
dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q 'install ok installed' && tests=ON
echo "configuring build/ (tests: $tests)" >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIN_WERROR=$werror -DZORVIN_BUILD_TESTS=$tests >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
