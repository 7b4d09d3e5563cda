#!/usr/bin/env bash
# skhemy-run --grade ended by a signal (Ctrl+C, Ctrl+\, logout, kill, an alarm, a closed pipe) in
# the middle of a class whose learners never end: it says so, ends as the signal says, its
# learners' processes go with it, and its temporary folders are removed.
#   grading_ended_by_signal.sh SKHEMY-RUN TASK LEARNER SIGNAL
set -u -m  # job control: a background job keeps the signals an interactive one would get
program=$(readlink -f "$1")
task=$(readlink -f "$2")
learner=$(readlink -f "$3")
sig="$4"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/class"
for k in 1 2 3; do cp "$learner" "$dir/class/learner$k.skh"; done
TMPDIR="$dir/tmp" "$program" --grade "$task" --jobs 2 --max-steps 2000000000 --time-limit 600 \
  "$dir/class" >"$dir/out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  [ -n "$(find "$dir/tmp" -name 'learner-*' 2>/dev/null)" ] && break
  sleep 0.1
done
if [ -z "$(find "$dir/tmp" -name 'learner-*')" ]; then
  echo "FAIL: no learner is being graded"; kill -KILL "$pid"; exit 1
fi
kill -"$sig" "$pid"
wait "$pid"
status=$?
expected=$((128 + $(kill -l "$sig")))
[ "$status" = "$expected" ] || { echo "FAIL: status $status, not $expected"; cat "$dir/out"; exit 1; }
grep -q "^skhemy-run: the grading was interrupted by SIG$sig" "$dir/out" ||
  { echo "FAIL: the interruption was not said"; cat "$dir/out"; exit 1; }
for _ in $(seq 1 50); do
  pgrep -f "$dir/class" >/dev/null || break
  sleep 0.1
done
if pgrep -f "$dir/class" >/dev/null; then
  echo "FAIL: learners' processes left after SIG$sig"; pkill -KILL -f "$dir/class"; exit 1
fi
if [ -n "$(ls -A "$dir/tmp")" ]; then
  echo "FAIL: left behind after SIG$sig:"; ls -AR "$dir/tmp"; exit 1
fi
echo "ended by SIG$sig with status $status; no process and no folder left"
