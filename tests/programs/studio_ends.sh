#!/usr/bin/env bash
# The studio, however it ends, removes its private folder and leaves the folder it was started
# in as it was; two studios at once each keep their own folder.
#   studio_ends.sh PROGRAM TASK signal SIGNAL   ended by a signal
#   studio_ends.sh PROGRAM TASK two             two at once, the first ended by SIGTERM
#   studio_ends.sh PROGRAM TASK abandoned       one killed outright (SIGKILL): the next start
#                                               removes its folder
#   studio_ends.sh PROGRAM TASK display server|xkill   its display goes away
set -u
. "$(dirname "$0")/wait_for.sh"
program=$(readlink -f "$1")
task=$(readlink -f "$2")
how="$3"
arg="${4:-}"
base=$(mktemp -d)
x="$base/x"  # output and the display's files, outside the folders watched
mkdir "$base/work" "$base/tmp" "$x"
pids=()
xpid=""
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  [ -n "$xpid" ] && { kill -TERM "$xpid"; wait "$xpid"; } 2>/dev/null
  rm -rf "$base"
}
trap cleanup EXIT
cd "$base/work" || exit 1
touch learner.txt
cp "$task" task.skh
export TMPDIR="$base/tmp"
# As on a desktop: Qt's runtime folder is not made in the temporary folder watched.
export XDG_RUNTIME_DIR="$x/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The studio's settings (the last opened files) go to a folder of the test, never the user's.
export XDG_CONFIG_HOME="$x/config"
platform=offscreen

if [ "$how" = display ]; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$x/display" 2>"$x/xvfb.log" &
  xpid=$!
  if ! wait_for 100 test -s "$x/display"; then
    echo "FAIL: Xvfb did not start"; cat "$x/xvfb.log"; exit 1
  fi
  export DISPLAY=":$(head -n 1 "$x/display")"
  platform=xcb
fi

# Starts a studio with the task; `folder` is the private folder it works in, once its working
# files are there.
folder=""
start() {
  local before
  before=$(ls "$TMPDIR" | grep '^skhemy-')
  QT_QPA_PLATFORM=$platform "$program" task.skh >>"$x/out.txt" 2>>"$x/err.txt" &
  pids+=($!)
  found() {
    folder=$(comm -13 <(echo "$before") <(ls "$TMPDIR" | grep '^skhemy-') | head -n 1)
    [ -n "$folder" ] && test -e "$TMPDIR/$folder/\$\$HelpSch.txt"
  }
  if ! wait_for 100 found; then
    echo "FAIL: the studio wrote no working files"; cat "$x/err.txt"; return 1
  fi
  folder="$TMPDIR/$folder"
}

as_it_was() {
  local left
  left=$(ls -A | tr '\n' ' ')
  if [ "$left" != "learner.txt task.skh " ]; then
    echo "FAIL: the start folder changed ($1): $left"; exit 1
  fi
  if [ -n "$(ls -A "$TMPDIR")" ]; then
    echo "FAIL: left in the temporary folder ($1):"; ls -AR "$TMPDIR"; exit 1
  fi
}

ended() { ! kill -0 "$1" 2>/dev/null; }

case "$how" in
  signal)
    start || exit 1
    kill -"$arg" "${pids[0]}"
    wait "${pids[0]}"
    status=$?
    as_it_was "SIG$arg"
    echo "ended by SIG$arg with status $status; nothing left"
    ;;
  two)
    start || exit 1
    first=$folder
    start || exit 1
    second=$folder
    [ "$first" != "$second" ] || { echo "FAIL: one folder for two studios"; exit 1; }
    kill -TERM "${pids[0]}"
    wait "${pids[0]}"
    [ ! -e "$first" ] || { echo "FAIL: the first studio's folder stays"; exit 1; }
    if ! test -e "$second/\$\$HelpSch.txt" || ended "${pids[1]}"; then
      echo "FAIL: the second studio was disturbed"; exit 1
    fi
    kill -TERM "${pids[1]}"
    wait "${pids[1]}"
    as_it_was "two studios"
    echo "two studios, each with its own folder; nothing left"
    ;;
  abandoned)
    start || exit 1
    killed=$folder
    kill -KILL "${pids[0]}"
    wait "${pids[0]}" 2>/dev/null
    [ -e "$killed/\$\$HelpSch.txt" ] || { echo "FAIL: SIGKILL took the folder"; exit 1; }
    start || exit 1
    [ ! -e "$killed" ] || { echo "FAIL: the killed studio's folder stays: $killed"; exit 1; }
    if ! test -e "$folder/\$\$HelpSch.txt" || ended "${pids[1]}"; then
      echo "FAIL: the second studio was disturbed"; exit 1
    fi
    kill -TERM "${pids[1]}"
    wait "${pids[1]}"
    as_it_was "a studio killed outright"
    echo "the folder of a studio killed outright went at the next start; nothing left"
    ;;
  display)
    start || exit 1
    case "$arg" in
      server)
        kill -TERM "$xpid"
        ;;
      xkill)
        id=""
        find_window() {
          id=$(xwininfo -root -tree 2>/dev/null | awk -v c="(\"$(basename "$program")\"" \
                 'index($0, c) { print $1; exit }')
          [ -n "$id" ]
        }
        if ! wait_for 50 find_window; then
          echo "FAIL: no window of the studio on $DISPLAY"; exit 1
        fi
        xkill -id "$id" >/dev/null
        ;;
      *) echo "usage: studio_ends.sh PROGRAM TASK display server|xkill"; exit 2 ;;
    esac
    if ! wait_for 100 ended "${pids[0]}"; then
      echo "FAIL: the studio goes on without its display"; exit 1
    fi
    wait "${pids[0]}"
    status=$?
    as_it_was "display $arg"
    echo "ended without its display ($arg) with status $status; nothing left"
    ;;
  *)
    echo "usage: studio_ends.sh PROGRAM TASK signal SIG | two | abandoned | display server|xkill"
    exit 2
    ;;
esac
