#!/usr/bin/env bash
# A window program whose display goes away leaves its working folder as it was: the X server
# ends under it ("server"), or its window is killed with xkill ("xkill").
#   ended_by_display.sh PROGRAM server|xkill
set -u
. "$(dirname "$0")/wait_for.sh"
program=$(readlink -f "$1")
how="$2"
base=$(mktemp -d)
x="$base/x"  # the server's and the program's output, outside the working folder
mkdir "$base/work" "$x"
xpid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xpid" ] && { kill -TERM "$xpid"; wait "$xpid"; } 2>/dev/null
  rm -rf "$base"
}
trap cleanup EXIT
cd "$base/work" || exit 1
touch learner.txt

# A display of its own: the server picks a free number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$x/display" 2>"$x/xvfb.log" &
xpid=$!
if ! wait_for 100 test -s "$x/display"; then
  echo "FAIL: Xvfb did not start"; cat "$x/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n 1 "$x/display")"

QT_QPA_PLATFORM=xcb "$program" >"$x/out.txt" 2>"$x/err.txt" &
pid=$!
if ! wait_for 100 test -e '$$HelpSch.txt'; then
  echo "FAIL: the program wrote no working files"; cat "$x/err.txt"; exit 1
fi

case "$how" in
  server)
    kill -TERM "$xpid"
    ;;
  xkill)
    # Any window of the program names it: xkill ends the program's connection to the display.
    id=""
    find_window() {
      id=$(xwininfo -root -tree 2>/dev/null | awk -v c="(\"$(basename "$program")\"" \
             'index($0, c) { print $1; exit }')
      [ -n "$id" ]
    }
    if ! wait_for 50 find_window; then
      echo "FAIL: no window of the program on $DISPLAY"; exit 1
    fi
    xkill -id "$id" >/dev/null
    ;;
  *)
    echo "usage: ended_by_display.sh PROGRAM server|xkill"; exit 2
    ;;
esac

ended() { ! kill -0 "$pid" 2>/dev/null; }
if ! wait_for 100 ended; then
  echo "FAIL: the program goes on without its display"; exit 1
fi
wait "$pid"
status=$?
pid=""
left=$(ls -A)
if [ "$left" != "learner.txt" ]; then
  echo "FAIL: left behind when the display went ($how, status $status):"; ls -A; exit 1
fi
echo "ended without its display ($how) with status $status; the folder is as it was"
