#!/usr/bin/env bash
# Builds the programs in Release (build/release, as run.sh does) and the Debian package of
# them: build/package/skhemy_VERSION_ARCH.deb. Set SKHEMY_MAINTAINER="Name <mail>" to name the
# package's maintainer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

./scripts/release-build.sh
rm -rf build/package
cpack -G DEB --config build/release/CPackConfig.cmake -B build/package >/dev/null
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
