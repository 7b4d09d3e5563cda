#!/usr/bin/env bash
# Configures and builds build/release: the programs in Release (the studio, skhemy-run, the four
# demonstrations) with their shared files, and nothing else: no tests, no benchmarks, no tools.
# run.sh starts the programs from here and scripts/package.sh packages them; both configure the
# folder only through here, so it always holds the same build. SKHEMY_MAINTAINER="Name <mail>"
# names the package's maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."

args=(-DCMAKE_BUILD_TYPE=Release -DSKHEMY_TESTS=OFF -DSKHEMY_BENCH=OFF -DSKHEMY_TOOLS=OFF)
if [ -n "${SKHEMY_MAINTAINER:-}" ]; then
  args+=("-DSKHEMY_MAINTAINER=$SKHEMY_MAINTAINER")
fi
cmake -S . -B build/release -G Ninja "${args[@]}" >/dev/null
cmake --build build/release -j "$(nproc)"
