#!/usr/bin/env bash
# skhemy-run ended from outside (every ending signal, and a closed pipe when its output goes into
# `head`) leaves no temporary folder behind; a transcript that cannot be written is no success.
#   runner_ends.sh RUNNER signals|full-disk
set -u
runner=$(readlink -f "$1")
mode="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
tmp="$root/tmp"
mkdir "$tmp"

fail() {
  printf 'FAIL: %b\n' "$*"
  exit 1
}

# A scheme that never ends (Windows-1251: "Цел" and "Вещ" written as bytes).
example="$root/endless.txt"
printf '%s\r\n' '#LastBlRow = 6' '#LastBlCol = 2' \
  '1\ \ 0\ 0\\  0\ \ 0\ 0\\' \
  '7\ '$'\xD6\xE5\xEB''  x;  '$'\xC2\xE5\xF9''  ;\ 0\ 0\\  0\ \ 0\ 0\\' \
  '3\ x\ 0\ 0\\  0\ \ 0\ 0\\' \
  '15\ 1;W;x > 0\ 0\ 1\\  19\ \ 0\ 0\\' \
  '16\ 1;W;x > 0\ 0\ 1\\  20\ \ 0\ 0\\' \
  '2\ \ 0\ 0\\  0\ \ 0\ 0\\' '!' >"$example"
run=("$runner" --max-steps 2000000000 --spec 'x(цел) = 1; -> x(цел) = 1;' "$example")

# Waits until the runner's temporary folder holds its scheme file: the run is going.
wait_for_run() {
  for _ in $(seq 1 100); do
    compgen -G "$tmp/skhemy-run-*/\$\$HelpSch.txt" >/dev/null && return 0
    sleep 0.1
  done
  fail "the runner made no temporary folder in $tmp"
}

case "$mode" in
  signals)
    for sig in INT TERM HUP QUIT USR1 USR2 ALRM; do
      TMPDIR="$tmp" "${run[@]}" >/dev/null 2>&1 &
      pid=$!
      wait_for_run
      kill -"$sig" "$pid"
      wait "$pid" 2>/dev/null
      status=$?
      [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: exit status $status"
      [ -z "$(ls -A "$tmp")" ] || fail "left behind after SIG$sig: $(ls -A "$tmp")"
    done
    # `head` takes one line and goes: the next write meets a closed pipe.
    TMPDIR="$tmp" "${run[@]}" 2>/dev/null | head -n 1 >/dev/null
    status=${PIPESTATUS[0]}
    [ "$status" -eq $((128 + $(kill -l PIPE))) ] || fail "SIGPIPE: exit status $status"
    [ -z "$(ls -A "$tmp")" ] || fail "left behind after SIGPIPE: $(ls -A "$tmp")"
    echo "every ending signal took the temporary folder with it"
    ;;
  full-disk)
    err=$(TMPDIR="$tmp" "$runner" demo_while_factorial 2>&1 >/dev/full)
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status on a full disk"
    [ "$err" = "skhemy-run: cannot write the transcript" ] || fail "said: $err"
    [ -z "$(ls -A "$tmp")" ] || fail "left behind: $(ls -A "$tmp")"
    echo "a full disk ends with status 2"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
