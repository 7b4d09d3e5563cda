#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds the core tests
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs them too, and runs every fuzz
# target for a short while. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)

echo "== build (RelWithDebInfo) =="
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKHEMY_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
echo "== tests =="
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== core tests with AddressSanitizer + UndefinedBehaviorSanitizer =="
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKHEMY_SANITIZE=ON -DSKHEMY_WITH_QT=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

# Every reader fuzzed for a short while (about 20 s each; SKHEMY_FUZZ_SECONDS sets it, 0 skips).
fuzz_seconds="${SKHEMY_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ] && command -v clang++ >/dev/null; then
  ./scripts/fuzz.sh "$fuzz_seconds"
else
  echo "== fuzz targets skipped (no clang++, or SKHEMY_FUZZ_SECONDS=0) =="
fi
echo "test.sh: all tests passed"
