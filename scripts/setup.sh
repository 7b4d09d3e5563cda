#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
# Runs as root or through sudo on Debian 12.
set -euo pipefail

# clang and libclang-rt-14-dev (the fuzzer's runtime, libclang_rt.fuzzer) build the fuzz targets.
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev fonts-liberation2 xvfb xauth nlohmann-json3-dev
          # Qt's own texts in Russian (the studio's file and print windows)
          qt6-translations-l10n
          # installing and packaging: the checks of the desktop files, the man pages, the
          # Debian package (dpkg-shlibdeps), and the icon renderer of scripts/render-icons.sh
          desktop-file-utils appstream libxml2-utils shared-mime-info man-db groff-base
          dpkg-dev librsvg2-bin
          clang libclang-rt-14-dev
          # compiles anew only what changed since any earlier build
          ccache)

# The program tests that take the display away (xwininfo, xkill), and the window manager of
# the screenshots.
packages+=(x11-utils openbox)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
