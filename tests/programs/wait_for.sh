# Sourced by the program tests.
# wait_for TRIES COMMAND...: runs COMMAND every tenth of a second until it succeeds, at most
# TRIES times; the status is that of its last run.
wait_for() {
  local tries=$1
  shift
  for _ in $(seq 2 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
