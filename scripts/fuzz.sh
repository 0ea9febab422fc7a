#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each one from its committed seed corpus.
#   --short        a bounded run of every target (a few seconds each); part of the test command
#   --long [SECS]  a long run of every target (default 600 s each); findings land in
#                  build-fuzz/findings/<target>/, the grown corpus in build-fuzz/corpus/<target>/
#   TARGET...      only these targets (fuzz_hive_read, fuzz_hive_write, fuzz_profile,
#                  fuzz_codepage, fuzz_shell_link, fuzz_windows_path)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=short
secs=12
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --short) mode=short; secs=12 ;;
    --long) mode=long; secs=600
            if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then secs=$2; shift; fi ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

build=build-fuzz
CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DZORVIN_BUILD_FUZZ=ON -DZORVIN_BUILD_APP=OFF -DZORVIN_BUILD_TESTS=OFF >/dev/null
build_args=()
for t in "${targets[@]}"; do build_args+=(--target "$t"); done
cmake --build "$build" -j2 "${build_args[@]}"

# The short run uses a fixed seed: the same mutations in the same order on every machine, so
# the test command does not pass or fail by chance. Long runs explore freely.
seed=()
[ "$mode" = short ] && seed=(-seed=1)

# The targets' throw-away prefixes go into a folder of this run, removed however a target ends
# (libFuzzer may leave without running the targets' exit handlers).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for t in "${targets[@]}"; do
  # The grown corpus stays in the build folder; the committed seeds are only read.
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== $t ($mode, ${secs}s)"
  if ! TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "$build/fuzz/$t" "${seed[@]}" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
       -print_final_stats=0 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$t" \
       >"$build/$t.log" 2>&1; then
    echo "!! $t failed; see $build/$t.log and $findings/"
    tail -n 30 "$build/$t.log"
    status=1
  else
    grep -E '^#[0-9]+.*DONE' "$build/$t.log" | tail -n 1 || true
  fi
done
exit $status
