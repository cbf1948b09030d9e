#!/usr/bin/env bash
# Builds and runs every test, then the same tests with AddressSanitizer + UndefinedBehaviorSanitizer,
# then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --fuzz
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for preset in default asan; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs" | tee -a "$log"
done

if [ -f fuzz/CMakeLists.txt ]; then
    echo "== fuzz (short regression run) =="
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"$jobs"
    scripts/fuzz-all "${LUMISCAN_FUZZ_SECONDS:-20}"
fi

# One closing line for both ctest runs (each printed its own above).
passed=0
failed=0
while read -r total fails; do
    passed=$((passed + total - fails))
    failed=$((failed + fails))
done < <(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2 \1/p' "$log")
echo "ctest: $passed passed, $failed failed"
