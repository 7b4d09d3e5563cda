#!/usr/bin/env bash
# Builds the Debian package from BUILD and checks it: its control fields, that it holds what
# an install holds, that apt finds what it depends on installed on this machine, and that it
# installs with dpkg into an empty root from which the programs run.
#   deb.sh SRC BUILD VERSION
set -euo pipefail
src=$1 build=$2 version=$3
. "$(dirname "$0")/common.sh"
out=$(mktemp -d "$build/deb-test.XXXXXX")
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) ||
  fail "cpack failed: $(cat "$out/cpack.log")"
deb=$out/skhemy_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = skhemy ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
description=$(field Description)
[ "${description%%$'\n'*}" = 'learn algorithm flowcharts by running them block by block' ] ||
  fail "Description: ${description%%$'\n'*}"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description"
depends=$(field Depends)
needed=(fonts-liberation2 libc6 libstdc++6)
[ -x "$build/bin/demo_arrays_maxmin" ] && needed+=(libqt6core6 libqt6gui6 libqt6widgets6)
# The studio's Qt windows speak Russian from the system's Qt translations.
[ -x "$build/bin/skhemy" ] && needed+=(qt6-translations-l10n)
names=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
for p in "${needed[@]}"; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done

# The same files as an install under /usr, and the copyright with the licence.
contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$contents" = "$(expected_files "$src" "$build")" ] ||
  fail "the package holds other files than an install:$(echo; diff <(expected_files "$src" "$build") <(echo "$contents"))"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/skhemy/copyright)
grep -qx 'License: GPL-3+' <<<"$copyright" || fail "the copyright names no licence"

# apt finds everything the package depends on installed here.
plan=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1) || fail "apt cannot install it: $plan"
others=$(grep '^Inst ' <<<"$plan" | grep -v '^Inst skhemy ' || true)
[ -z "$others" ] || fail "this machine lacks what the package depends on: $others"

# dpkg -i into an empty root (its own package database), then the programs run from there
# with this machine's libraries.
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=(--force-depends)
[ "$(id -u)" -eq 0 ] || force+=(--force-not-root)
dpkg --root="$root" "${force[@]}" --log=/dev/null -i "$deb" >"$out/dpkg.log" 2>&1 ||
  fail "dpkg -i failed: $(cat "$out/dpkg.log")"
[ "$(dpkg --root="$root" -s skhemy | sed -n 's/^Status: //p')" = "install ok installed" ] ||
  fail "dpkg does not list skhemy as installed"
check_runs "$root/usr" "$version"
echo "deb: $(basename "$deb"), $(wc -c <"$deb") bytes; Depends: $depends"
