#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts a demonstration program.
#   ./run.sh [PROGRAM [ARGS...]]    (PROGRAM defaults to demo_arrays_maxmin)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

program="${1:-demo_arrays_maxmin}"
[ $# -gt 0 ] && shift

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release

exe="build/release/bin/$program"
if [ ! -x "$exe" ]; then
  echo "run.sh: the program \"$program\" is not built yet; the programs that exist are:" >&2
  ls build/release/bin >&2 || true
  exit 1
fi
exec "$exe" "$@"
