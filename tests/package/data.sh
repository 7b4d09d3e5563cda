#!/usr/bin/env bash
# Validates the files an install adds to the desktop, one kind at a time:
#   data.sh desktop|metainfo|mime|man|icons SRC BUILD VERSION
set -euo pipefail
kind=$1 src=$2 build=$3 version=$4
data=$src/data
. "$(dirname "$0")/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case $kind in
desktop)
  for f in "$data"/applications/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1) || fail "$out"
    [ -z "$out" ] || fail "$out"
  done
  # The studio's entry is the one that opens task files.
  mkdir "$tmp/applications"
  cp "$data"/applications/*.desktop "$tmp/applications/"
  update-desktop-database "$tmp/applications"
  grep -qx 'application/x-skhemy-task=org.skhemy.Skhemy.desktop;' "$tmp/applications/mimeinfo.cache" ||
    fail "no entry opens application/x-skhemy-task: $(cat "$tmp/applications/mimeinfo.cache")"
  ;;
metainfo)
  f=$data/metainfo/org.skhemy.Skhemy.metainfo.xml
  appstreamcli validate --no-net "$f"
  # The newest release is the version of the build.
  newest=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$f")
  [ "$newest" = "$version" ] || fail "the newest release in $f is \"$newest\", the build is $version"
  ;;
mime)
  f=$data/mime/org.skhemy.Skhemy.xml
  xmllint --noout "$f"
  mkdir -p "$tmp/mime/packages"
  cp "$f" "$tmp/mime/packages/"
  update-mime-database "$tmp/mime" >/dev/null 2>&1
  grep -qx 'application/x-skhemy-task:\*\.skh' "$tmp/mime/globs" || fail "*.skh is not a task file"
  grep -qx 'application/x-skhemy-task text/plain' "$tmp/mime/subclasses" ||
    fail "a task file is not plain text"
  ;;
man)
  for page in skhemy skhemy-run; do
    f=$build/data/man/$page.1
    head -1 "$f" | grep -q "\"Skhemy $version\"" || fail "$f does not name version $version"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$f" 2>&1 >/dev/null) || fail "man $f failed"
    [ -z "$warnings" ] || fail "$f: $warnings"
    [ -s "$f.gz" ] && zcmp -s "$f" "$f.gz" || fail "$f.gz is not $f compressed"
  done
  # Every option the programs' usage names is described in their page.
  for page in skhemy skhemy-run; do
    [ -x "$build/bin/$page" ] || continue
    options=$(QT_QPA_PLATFORM=offscreen "$build/bin/$page" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    described=$(sed 's/\\-/-/g' "$build/data/man/$page.1")
    for o in $options; do
      grep -q -- "$o" <<<"$described" || fail "$page.1 does not describe $o"
    done
  done
  ;;
icons)
  xmllint --noout "$data/icons/org.skhemy.Skhemy.svg"
  [ "$(xmllint --xpath 'local-name(/*)' "$data/icons/org.skhemy.Skhemy.svg")" = svg ] ||
    fail "org.skhemy.Skhemy.svg is no SVG picture"
  for s in "${icon_sizes[@]}"; do
    f=$data/icons/${s}x$s/org.skhemy.Skhemy.png
    # A PNG file: the signature, then the header chunk with the width and the height.
    [ "$(od -An -tx1 -N8 "$f" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$f is no PNG file"
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$f")
    w=$(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) h=$(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4))
    [ "$w x $h" = "$s x $s" ] || fail "$f is $w x $h pixels, not $s x $s"
  done
  ;;
*)
  fail "unknown kind $kind"
  ;;
esac
echo "$kind: valid"
