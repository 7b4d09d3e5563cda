#!/usr/bin/env bash
# Installs what is missing, builds the programs in Release (scripts/release-build.sh: no tests)
# and starts one: the studio by default.
#   ./run.sh                          the studio, skhemy
#   ./run.sh TASK.skh                 the studio with a task (a path from where you are)
#   ./run.sh --version                the studio with its options (--help lists them)
#   ./run.sh PROGRAM [ARGS...]        any program built (demo_arrays_maxmin, skhemy-run, ...)
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/setup.sh

program=skhemy
if [ $# -gt 0 ] && [[ "$1" != -* ]] && [ ! -e "$here/$1" ] && [ ! -e "$1" ]; then
  program="$1"
  shift
fi

./scripts/release-build.sh

exe="$root/build/release/bin/$program"
if [ ! -x "$exe" ]; then
  echo "run.sh: the program \"$program\" is not built yet; the programs that exist are:" >&2
  ls build/release/bin >&2 || true
  exit 1
fi
# The studio works in a private folder of its own and takes paths from the folder it was
# started in; the demonstrations keep their working files beside the sources, as before.
[ "$program" = skhemy ] && cd "$here"
exec "$exe" "$@"
