#!/usr/bin/env bash
# Builds the programs in Release (build/release, as run.sh does) and the Debian package of
# them: build/package/skhemy_VERSION_ARCH.deb. Set SKHEMY_MAINTAINER="Name <mail>" to name the
# package's maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

args=(-DCMAKE_BUILD_TYPE=Release -DSKHEMY_TESTS=OFF)
if [ -n "${SKHEMY_MAINTAINER:-}" ]; then
  args+=("-DSKHEMY_MAINTAINER=$SKHEMY_MAINTAINER")
fi
cmake -S . -B build/release -G Ninja "${args[@]}" >/dev/null
cmake --build build/release -j "$(nproc)"
rm -rf build/package
cpack -G DEB --config build/release/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
