#!/usr/bin/env bash
# Builds and runs every test, then the same tests with AddressSanitizer + UndefinedBehaviorSanitizer,
# then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --fuzz
jobs=$(nproc)

for preset in default asan; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs"
done

if [ -d fuzz ] && [ -f fuzz/CMakeLists.txt ]; then
    echo "== fuzz (short regression run) =="
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"$jobs"
    scripts/fuzz-all "${LUMISCAN_FUZZ_SECONDS:-20}"
fi
