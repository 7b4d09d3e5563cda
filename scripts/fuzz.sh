#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (build/sanitize: clang, core only, AddressSanitizer +
# UndefinedBehaviorSanitizer; see scripts/sanitize-build.sh) and runs each for SECONDS (default
# 60), as many at a time as the machine has cores (SKHEMY_FUZZ_JOBS sets it), at the lowest
# priority.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
# Each target starts from its seeds (fuzz/seeds/TARGET and the examples' files) and from what
# earlier runs found (build/sanitize/corpus/TARGET). A crash, a leak or an input that takes
# longer than 60 s is a finding: it is saved under build/sanitize/findings/ and the script ends
# with status 1 once every target has run. Keep a finding as a regression case in the normal
# tests. (No input takes more than a few milliseconds; the long limit keeps a machine busy with
# other work, where a niced target may wait for seconds, from reporting slowness that is not
# ours.)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[ $# -gt 0 ] && shift
# Absolute paths: a target works in a private folder of its own (fuzz/FuzzKit.h).
build="$PWD/build/sanitize"
parallel="${SKHEMY_FUZZ_JOBS:-$(nproc)}"

echo "== fuzz targets: build =="
nice -n 19 ./scripts/sanitize-build.sh >/dev/null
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

# One target's run; its result ("ok" or the finding) goes to logs/TARGET.result.
run_target() {
  local t="$1"
  local corpus=("$build/corpus/$t") seeds
  mkdir -p "${corpus[0]}"
  for seeds in "$PWD/fuzz/seeds/$t" "$build/seeds/$t"; do
    [ -d "$seeds" ] && corpus+=("$seeds")
  done
  local log="$build/logs/$t.log" result=ok
  rm -f "$log"
  if ! nice -n 19 "$build/bin/$t" -max_total_time="$seconds" -timeout=60 -max_len=8192 \
      -dict="$PWD/fuzz/skhemy.dict" -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
      "${corpus[@]}" >"$log" 2>&1; then
    result="FINDING (see $log and $build/findings/)"
  fi
  echo "$result" >"$build/logs/$t.result"
}

echo "== fuzz targets: ${seconds} s each, ${parallel} at a time =="
running=0
for t in "${targets[@]}"; do
  rm -f "$build/logs/$t.result"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

printf '%-20s %12s %10s  %s\n' target runs exec/s result
failed=0
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  result=$(cat "$build/logs/$t.result" 2>/dev/null || echo "FINDING (no result; see $log)")
  [ "$result" = ok ] || failed=1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" 2>/dev/null | tail -1)
  printf '%-20s %12s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
done
exit "$failed"
