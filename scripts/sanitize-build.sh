#!/usr/bin/env bash
# Configures and builds build/sanitize: the core (no Qt) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, instrumented for libFuzzer as well, so that one build serves the
# core's tests (./test.sh runs them there) and the fuzz targets (scripts/fuzz.sh). Both scripts
# configure it only through here, so the folder always holds the same build.
#   scripts/sanitize-build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=""
for c in clang++ clang++-14 clang++-15 clang++-16; do
  if command -v "$c" >/dev/null; then cxx="$c"; break; fi
done
if [ -z "$cxx" ]; then
  echo "sanitize-build.sh: no clang++ here (scripts/setup.sh installs it)" >&2
  exit 2
fi
cc="${cxx/clang++/clang}"

# -O1 with line tables: what the sanitizers and libFuzzer are meant to run with, quick to
# build, and a report names the file and line of every frame.
CC="$cc" CXX="$cxx" cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only" \
  -DSKHEMY_WITH_QT=OFF -DSKHEMY_SANITIZE=ON -DSKHEMY_FUZZ=ON -DSKHEMY_TESTS=ON >/dev/null
cmake --build build/sanitize -j "${1:-$(nproc)}"
