#!/usr/bin/env bash
# Installs BUILD into a staging prefix, checks what landed there and how the pieces refer to
# each other, moves the whole prefix elsewhere and runs the installed programs from there.
#   install.sh SRC BUILD VERSION
set -euo pipefail
src=$1 build=$2 version=$3
. "$(dirname "$0")/common.sh"
stage=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/first" >/dev/null
prefix=$stage/first

installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$(expected_files "$src" "$build")
[ "$installed" = "$expected" ] ||
  fail "installed files differ from the expected ones:$(echo; diff <(echo "$expected") <(echo "$installed"))"
[ -d "$prefix/share/skhemy/examples" ] || fail "no share/skhemy/examples folder"
if [ -d "$src/examples" ]; then
  diff -r "$src/examples" "$prefix/share/skhemy/examples" || fail "the course differs from examples/"
fi

# Every menu entry starts an installed program with an installed icon; a file type an entry
# opens is one the install defines.
for f in "$prefix"/share/applications/*.desktop; do
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")
  [ -x "$prefix/bin/$exe" ] || fail "$f starts $exe, which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$f")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$f shows icon $icon, which is not installed"
  for type in $(sed -n 's/^MimeType=//p' "$f" | tr ';' ' '); do
    grep -q "<mime-type type=\"$type\">" "$prefix"/share/mime/packages/*.xml ||
      fail "$f opens $type, which the install does not define"
  done
done

# The install does not depend on where it was made.
mv "$prefix" "$stage/moved"
check_runs "$stage/moved" "$version"
echo "install: $(wc -l <<<"$installed") files, run from a moved prefix"
