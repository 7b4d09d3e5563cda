#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG, one for each data/icons/SIZExSIZE folder. Run it
# after changing the SVG and commit the PNGs with it; the build installs them as they are.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for dir in *x*/; do
  size=${dir%%x*}
  rsvg-convert -w "$size" -h "$size" org.skhemy.Skhemy.svg -o "${dir}org.skhemy.Skhemy.png"
done
