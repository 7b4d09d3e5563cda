#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds the core with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, runs the core's tests there and
# runs every fuzz target for a short while. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

jobs=$(nproc)
start=$SECONDS
stage() { echo "== $1 ($((SECONDS - start)) s) =="; }

# Line tables (-g1) give every backtrace its files and lines at a fraction of the compile time
# of full debugging information; configure a build folder of your own for a debugger.
stage "build (RelWithDebInfo)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DSKHEMY_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
stage "tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$jobs"

stage "core tests with AddressSanitizer + UndefinedBehaviorSanitizer (clang)"
./scripts/sanitize-build.sh "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# Every reader fuzzed for a short while (about 20 s each; SKHEMY_FUZZ_SECONDS sets it, 0 skips).
fuzz_seconds="${SKHEMY_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  stage "fuzz targets"
  ./scripts/fuzz.sh "$fuzz_seconds"
else
  echo "== fuzz targets skipped (SKHEMY_FUZZ_SECONDS=0) =="
fi
stage "done"
echo "test.sh: all tests passed"
