#!/usr/bin/env bash
# A window program claims the folder it starts in before it writes a working file. What it
# refuses it names (in its message box, and on standard error), and it leaves the folder and
# whatever a planted link points to as they were.
#   working_folder.sh CASE MAXMIN MEAN FACTORIAL
#   CASE: linked-example-file | linked-arrays | second-program | no-write-access
set -u
case_="$1"
maxmin=$(readlink -f "$2")
mean=$(readlink -f "$3")
factorial=$(readlink -f "$4")
root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
mkdir -p "$root/work" "$root/outside/tables"
dir=$(cd "$root/work" && pwd -P)
outside=$(cd "$root/outside" && pwd -P)
printf 'precious' >"$outside/victim.txt"
printf 'precious table' >"$outside/tables/B16.arr"
touch "$dir/learner.txt"
pids=()

fail() {
  printf 'FAIL: %b\n' "$*"
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  exit 1
}

# start FOLDER PROGRAM ERRFILE: the program offscreen in the folder, Qt's own warnings off; its
# pid in $pid.
start() {
  (cd "$1" && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*=false' exec "$2" >/dev/null 2>"$3") &
  pid=$!
  pids+=("$pid")
}

# refused FOLDER PROGRAM EXPECTED: the program says EXPECTED on standard error while its message
# box waits for OK; then it is ended from outside.
refused() {
  local err="$root/err.txt"
  start "$1" "$2" "$err"
  for _ in $(seq 1 100); do
    [ "$(cat "$err")" = "$3" ] && break
    sleep 0.1
  done
  [ "$(cat "$err")" = "$3" ] || fail "expected on standard error:\n$3\ngot:\n$(cat "$err")"
  kill -0 "$pid" 2>/dev/null || fail "it did not wait for OK"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
}

outside_as_it_was() {
  [ "$(cat "$outside/victim.txt")" = precious ] || fail "the linked file was written"
  [ "$(cat "$outside/tables/B16.arr" 2>/dev/null)" = "precious table" ] ||
    fail "the table file in the linked folder was written or deleted"
}

listing() { (cd "$1" && find . -mindepth 1 | sort | tr '\n' ' '); }

case "$case_" in
  linked-example-file)
    ln -s "$outside/victim.txt" "$dir/\$\$HelpEx14.txt"
    refused "$dir" "$factorial" "Файл
$dir/\$\$HelpEx14.txt
является ссылкой !

Программа не записывает файлы по ссылкам.
Удалите ссылку или запустите программу из другой папки."
    outside_as_it_was
    [ "$(listing "$dir")" = "./\$\$HelpEx14.txt ./learner.txt " ] || fail "written: $(listing "$dir")"
    ;;
  linked-arrays)
    ln -s "$outside/tables" "$dir/Arrays"
    refused "$dir" "$maxmin" "Папка
$dir/Arrays
является ссылкой !

Программа записывает таблицы только в настоящую папку.
Удалите ссылку или запустите программу из другой папки."
    outside_as_it_was
    [ "$(listing "$dir")" = "./Arrays ./learner.txt " ] || fail "written: $(listing "$dir")"
    ;;
  second-program)
    start "$dir" "$maxmin" /dev/null
    first=$pid
    for _ in $(seq 1 100); do
      [ -e "$dir/\$\$HelpSch.txt" ] && break
      sleep 0.1
    done
    [ -e "$dir/\$\$HelpSch.txt" ] || fail "the first program wrote no working files"
    before=$(cd "$dir" && find . -type f | sort | xargs md5sum)
    refused "$dir" "$mean" "В этой папке уже идёт демонстрация:
$dir

Дождитесь её окончания или запустите программу из другой папки."
    after=$(cd "$dir" && find . -type f | sort | xargs md5sum)
    [ "$before" = "$after" ] || fail "the first program's files were touched:\n$before\n--\n$after"
    kill -0 "$first" 2>/dev/null || fail "the first program ended"
    kill -TERM "$first"
    wait "$first"
    [ "$(listing "$dir")" = "./learner.txt " ] || fail "left behind: $(listing "$dir")"
    ;;
  no-write-access)
    ro="$root/read-only"
    mkdir "$ro"
    chmod 555 "$ro"
    if touch "$ro/probe" 2>/dev/null; then
      # Root writes anywhere a permission would stop others; /proc stops root too.
      rm -f "$ro/probe"
      ro=/proc
    fi
    refused "$ro" "$factorial" "Невозможно записать файлы в папку
$ro !

Запустите программу из папки, в которую разрешена запись."
    ;;
  *)
    fail "unknown case $case_"
    ;;
esac
echo "$case_: refused, named, and nothing touched"
