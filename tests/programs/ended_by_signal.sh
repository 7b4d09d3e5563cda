#!/usr/bin/env bash
# A window program ended by a signal (Ctrl+C, logout, kill) leaves its working folder as it was.
#   ended_by_signal.sh PROGRAM SIGNAL
set -u
. "$(dirname "$0")/wait_for.sh"
program=$(readlink -f "$1")
sig="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch learner.txt
QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 &
pid=$!
if ! wait_for 100 test -e '$$HelpSch.txt'; then
  echo "FAIL: the program wrote no working files"; kill -KILL "$pid"; exit 1
fi
kill -"$sig" "$pid"
wait "$pid"
status=$?
left=$(ls -A)
if [ "$left" != "learner.txt" ]; then
  echo "FAIL: left behind after SIG$sig:"; ls -A; exit 1
fi
echo "ended by SIG$sig with status $status; the folder is as it was"
