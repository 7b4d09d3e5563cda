# Shared by the package checks: what an install puts under its prefix.

# The demonstration programs, each with a menu entry of its own.
demos=(demo_arrays_maxmin demo_arrays_mean demo_linear_fraction demo_while_factorial)
icon_sizes=(16 22 24 32 48 64 128 256)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expected_files SRC BUILD: every file an install of BUILD puts under its prefix, relative to
# it, sorted. A program counts when BUILD built it.
expected_files() {
  local src=$1 build=$2 p s
  {
    for p in skhemy skhemy-run "${demos[@]}"; do
      [ -x "$build/bin/$p" ] || continue
      echo "bin/$p"
      case $p in
        skhemy) printf '%s\n' share/applications/org.skhemy.Skhemy.desktop \
                  share/metainfo/org.skhemy.Skhemy.metainfo.xml share/man/man1/skhemy.1.gz ;;
        skhemy-run) echo share/man/man1/skhemy-run.1.gz ;;
        *) echo "share/applications/org.skhemy.$p.desktop" ;;
      esac
    done
    echo share/mime/packages/org.skhemy.Skhemy.xml
    echo share/icons/hicolor/scalable/apps/org.skhemy.Skhemy.svg
    for s in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${s}x$s/apps/org.skhemy.Skhemy.png"; done
    echo share/doc/skhemy/copyright
    if [ -d "$src/examples" ]; then
      (cd "$src/examples" && find . -type f | sed 's|^\./|share/skhemy/examples/|')
    fi
  } | LC_ALL=C sort
}

# check_runs PREFIX VERSION: the installed skhemy-run (and skhemy, when installed) print the
# version, and skhemy-run runs a built-in example and every worked example of the course.
check_runs() {
  local prefix=$1 version=$2 out f
  out=$("$prefix/bin/skhemy-run" --version) || fail "skhemy-run --version failed"
  [ "$out" = "skhemy-run $version" ] || fail "skhemy-run --version printed \"$out\""
  if [ -x "$prefix/bin/skhemy" ]; then
    out=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/skhemy" --version) || fail "skhemy --version failed"
    [ "$out" = "skhemy $version" ] || fail "skhemy --version printed \"$out\""
  fi
  out=$("$prefix/bin/skhemy-run" --to-end demo_while_factorial) ||
    fail "skhemy-run demo_while_factorial ended with status $?"
  grep -q '^result F(цел): expected 120, actual 120 - matches$' <<<"$out" ||
    fail "skhemy-run demo_while_factorial did not compute 5! = 120"
  # The course: every task that carries its scheme runs and matches its test.
  while IFS= read -r -d '' f; do
    grep -q '^\[scheme\]' "$f" || continue
    "$prefix/bin/skhemy-run" --to-end "$f" >/dev/null ||
      fail "skhemy-run $f ended with status $?"
    echo "ran ${f#"$prefix/"}"
  done < <(find "$prefix/share/skhemy/examples" -name '*.skh' -print0)
}
