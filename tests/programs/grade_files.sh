#!/usr/bin/env bash
# skhemy-run --grade and the files around it, as a teacher's machine has them:
#   full-disk     a report onto a full file system: status 2, the old report whole, nothing of
#                 the new one left (a tmpfs of 64 KiB; needs root to mount, skipped otherwise)
#   table-full    the table, the JSON lines, --help and --version into /dev/full: status 2
#   swapped-link  a learner's file swapped for a link to a file elsewhere while the class is
#                 graded: not read through the link
#   pipe-report   a pipe as the report: refused at once, nothing graded, nothing waited on
#   grade_files.sh SKHEMY-RUN TASK RIGHT-LEARNER WRONG-LEARNER ENDLESS-LEARNER MODE
set -u
. "$(dirname "$0")/wait_for.sh"
program=$(readlink -f "$1")
task=$(readlink -f "$2")
right=$(readlink -f "$3")
wrong=$(readlink -f "$4")
endless=$(readlink -f "$5")
mode="$6"
dir=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  printf 'FAIL: %b\n' "$*"
  exit 1
}
mkdir "$dir/tmp" "$dir/class"
cp "$task" "$dir/task.skh"
cp "$right" "$dir/class/ivanov.skh"
cp "$wrong" "$dir/class/petrov.skh"
cd "$dir" || exit 1
export TMPDIR="$dir/tmp"

case "$mode" in
  full-disk)
    mkdir small
    if ! mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
      echo "SKIP: a small tmpfs cannot be mounted here (root is needed)"
      exit 77
    fi
    mounted="$dir/small"
    head -c 16384 /dev/zero | tr '\0' 'o' >small/report.html
    cp small/report.html old.html
    # Nothing is left free: the filler takes all there is.
    head -c 1048576 /dev/zero >small/filler 2>/dev/null
    err=$("$program" --grade task.skh --html small/report.html class 2>&1 >/dev/null)
    status=$?
    [ "$status" = 2 ] || fail "exit status $status on a full disk"
    [ "$err" = "skhemy-run: small/report.html: cannot be written: No space left on device" ] ||
      fail "said: $err"
    cmp -s small/report.html old.html || fail "the old report was not left whole"
    left=$(ls -A small | tr '\n' ' ')
    [ "$left" = "filler report.html " ] || fail "left on the full disk: $left"
    [ -z "$(ls -A tmp)" ] || fail "left behind: $(ls -A tmp)"
    echo "a report onto a full disk: status 2, the old report whole"
    ;;
  table-full)
    for args in "class" "--json class" "--help"; do
      # shellcheck disable=SC2086
      err=$("$program" --grade task.skh $args 2>&1 >/dev/full)
      status=$?
      [ "$status" = 2 ] || fail "--grade $args into /dev/full: exit status $status"
      case "$args" in
        class) what="the table" ;;
        --json*) what="the JSON lines" ;;
        --help) what="the usage" ;;
      esac
      [ "$err" = "skhemy-run: cannot write $what" ] || fail "--grade $args into /dev/full said: $err"
    done
    for option in --help --version; do
      "$program" "$option" >/dev/full 2>/dev/null
      status=$?
      [ "$status" = 2 ] || fail "$option into /dev/full: exit status $status"
    done
    [ -z "$(ls -A tmp)" ] || fail "left behind: $(ls -A tmp)"
    echo "output into a full disk ends with status 2"
    ;;
  swapped-link)
    # The first learner never ends: each of its tests takes the second of the time limit, while
    # the second learner's file is swapped for a link to a wrong scheme outside the class.
    cp "$endless" class/a-endless.skh
    mkdir outside
    cp "$wrong" outside/secret.skh
    "$program" --grade task.skh --jobs 1 --time-limit 1 --max-steps 2000000000 class \
      >out.txt 2>err.txt &
    pid=$!
    grading() { [ -n "$(find tmp -name 'learner-*' 2>/dev/null)" ]; }
    wait_for 100 grading || fail "no learner is being graded"
    rm class/ivanov.skh
    ln -s "$dir/outside/secret.skh" class/ivanov.skh
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || fail "exit status $status\n$(cat err.txt)"
    line=$(grep '^class/ivanov.skh ' out.txt)
    case "$line" in
      *"не прочитан: ссылка, не проверяется") ;;
      *) fail "the swapped file was read through the link:\n$(cat out.txt)" ;;
    esac
    echo "a file swapped for a link while graded is not read through it"
    ;;
  pipe-report)
    mkfifo pipe.html
    err=$(timeout 20 "$program" --grade task.skh --html pipe.html class 2>&1 >out.txt)
    status=$?
    [ "$status" = 2 ] || fail "exit status $status (124: it waited on the pipe)"
    [ "$err" = "skhemy-run: --html: pipe.html: not a regular file (a folder, a pipe or a device)" ] ||
      fail "said: $err"
    [ ! -s out.txt ] || fail "graded before refusing: $(cat out.txt)"
    echo "a pipe as the report is refused at once"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
