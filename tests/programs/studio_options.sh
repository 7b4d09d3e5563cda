#!/usr/bin/env bash
# skhemy --version and --help answer without a display, write nothing and start no window; an
# unknown option or a second file is refused with the usage.
#   studio_options.sh PROGRAM VERSION
set -u
program=$(readlink -f "$1")
version="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$dir" "$program" "$@"; }

out=$(run --version) || fail "--version failed"
[ "$out" = "skhemy $version" ] || fail "--version printed \"$out\""
out=$(run --help) || fail "--help failed"
grep -q '^Usage: skhemy \[FILE\]' <<<"$out" || fail "--help printed no usage"
for o in --help --version; do grep -q -- "$o" <<<"$out" || fail "--help does not name $o"; done
for args in "--bogus" "a.skh b.skh"; do
  # shellcheck disable=SC2086
  err=$(run $args 2>&1 >/dev/null)
  status=$?
  [ "$status" = 2 ] || fail "skhemy $args ended with $status"
  grep -q '^Usage: skhemy' <<<"$err" || fail "skhemy $args printed no usage"
done
# Output that does not reach its reader is no success.
for o in --help --version; do
  run "$o" >/dev/full 2>/dev/null
  status=$?
  [ "$status" = 2 ] || fail "skhemy $o into a full disk ended with $status"
done
[ -z "$(ls -A)" ] || fail "left behind: $(ls -A)"
echo "--version, --help and wrong arguments answered without a display"
