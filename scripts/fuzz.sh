#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, core only, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 60), one after another, at the lowest priority.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
# Each target starts from its seeds (fuzz/seeds/TARGET and the examples' files) and from what
# earlier runs found (build/fuzz/corpus/TARGET). A crash, a leak or an input that takes longer
# than 60 s is a finding: it is saved under build/fuzz/findings/ and the script ends with
# status 1 once every target has run. Keep a finding as a regression case in the normal tests.
# (No input takes more than a few milliseconds; the long limit keeps a machine busy with other
# work, where a niced target may wait for seconds, from reporting slowness that is not ours.)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[ $# -gt 0 ] && shift
# Absolute paths: a target works in a private folder of its own (fuzz/FuzzKit.h).
build="$PWD/build/fuzz"

cxx=""
for c in clang++ clang++-14 clang++-15 clang++-16; do
  if command -v "$c" >/dev/null; then cxx="$c"; break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz.sh: no clang++ here (scripts/setup.sh installs it)" >&2
  exit 2
fi
cc="${cxx/clang++/clang}"

echo "== fuzz targets: build ($cxx) =="
CC="$cc" CXX="$cxx" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKHEMY_WITH_QT=OFF -DSKHEMY_TESTS=OFF -DSKHEMY_FUZZ=ON >/dev/null
nice -n 19 cmake --build "$build" -j 2 >/dev/null || nice -n 19 cmake --build "$build" -j 1
"$build/bin/fuzz_seeds" "$build/seeds"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$build"/bin/fuzz_*; do
    name=$(basename "$f")
    [ "$name" = fuzz_seeds ] || targets+=("$name")
  done
fi

mkdir -p "$build/findings" "$build/logs"
echo "== fuzz targets: ${seconds} s each =="
printf '%-20s %12s %10s  %s\n' target runs exec/s result
failed=0
for t in "${targets[@]}"; do
  corpus=("$build/corpus/$t")
  mkdir -p "${corpus[0]}"
  for seeds in "$PWD/fuzz/seeds/$t" "$build/seeds/$t"; do
    [ -d "$seeds" ] && corpus+=("$seeds")
  done
  log="$build/logs/$t.log"
  result=ok
  rm -f "$log"
  if ! nice -n 19 "$build/bin/$t" -max_total_time="$seconds" -timeout=60 -max_len=8192 \
      -dict="$PWD/fuzz/skhemy.dict" -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
      "${corpus[@]}" >"$log" 2>&1; then
    result="FINDING (see $log and $build/findings/)"
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-20s %12s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
done
exit "$failed"
