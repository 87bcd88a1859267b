#!/usr/bin/env bash
# Reads the control data of the built packages and checks that every library
# the program or its video module loads is covered by the Depends of the
# package chromalia: the ones they link (dpkg-shlibdeps sees those) and the
# ones they open by name with dlopen (it does not: SDL for sound, ALSA). A
# library that the package ships itself (the module) counts as covered.
# Usage: package-depends.sh <folder with the .deb files>
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg dpkg-deb dpkg-architecture readelf ldconfig file; do
  command -v "$tool" >/dev/null || fail "missing tool $tool (see PACKAGES in dev.sh)"
done

shopt -s nullglob
games=("$1"/chromalia_*.deb)
datas=("$1"/chromalia-data_*.deb)
[ ${#games[@]} -eq 1 ] && [ ${#datas[@]} -eq 1 ] || fail "expected one chromalia and one chromalia-data package in $1"
game=${games[0]} data=${datas[0]}

field() { dpkg-deb -f "$1" "$2"; }
version=$(field "$game" Version)
[ "$(field "$data" Version)" = "$version" ] || fail "the two packages differ in version"
[ "$(field "$data" Architecture)" = all ] || fail "chromalia-data is not Architecture: all"
[ "$(field "$game" Architecture)" = "$(dpkg --print-architecture)" ] || fail "chromalia is not built for this architecture"
depends=$(field "$game" Depends)
echo "Depends: $depends"
grep -qF "chromalia-data (= $version)" <<<"$depends" || fail "chromalia does not depend on chromalia-data (= $version)"
[ -z "$(field "$data" Depends)" ] || fail "chromalia-data needs no dependencies"

# Package names of the Depends field, alternatives included, without
# versions or architecture qualifiers.
mapfile -t declared < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//; s/[[:space:]]//g' | grep .)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$game" "$tmp/root"

# Every library name the ELF files carry: linked (NEEDED) or given to dlopen,
# which stays in the file as text, though not always as a string of its own
# (the compiler may store a literal in pieces beside others).
libs=()
while IFS= read -r -d '' f; do
  file -b "$f" | grep -q '^ELF' || continue
  echo "inspecting ${f#"$tmp/root"}"
  while read -r lib; do libs+=("$lib"); done < <(
    { readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
      LC_ALL=C grep -aoE 'lib[A-Za-z0-9_+-]+(\.[A-Za-z0-9_+-]+)*\.so(\.[0-9]+)*' "$f"; } | sort -u)
done < <(find "$tmp/root" -type f -print0)
mapfile -t libs < <(printf '%s\n' "${libs[@]}" | sort -u)
[ ${#libs[@]} -gt 0 ] || fail "no ELF file with libraries in the package"
printf '%s\n' "${libs[@]}" | grep -qx 'libSDL2-2.0.so.0' || fail "the program no longer names SDL: update this test"

# The package that provides a library of this architecture on this machine.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
owner() {
  local path real
  path=$(ldconfig -p | awk -v lib="$1" -v dir="/$multiarch/" '$1 == lib && index($NF, dir) { print $NF; exit }')
  [ -n "$path" ] || return 1
  real=$(readlink -f "$path")
  # Packages name their files by the path before /usr was merged, or after.
  { dpkg -S "$real" || dpkg -S "${real#/usr}"; } 2>/dev/null | head -n 1 | sed 's/:.*//'
}

# Prints each library whose package is not among the given package names.
uncovered() {
  local lib pkg
  for lib in "${libs[@]}"; do
    [ -z "$(find "$tmp/root" -name "$lib" -print -quit)" ] || continue
    pkg=${owners[$lib]}
    printf '%s\n' "$@" | grep -qx "$pkg" || echo "$lib (package $pkg)"
  done
}

declare -A owners
for lib in "${libs[@]}"; do
  [ -z "$(find "$tmp/root" -name "$lib" -print -quit)" ] || { echo "  $lib: in the package"; continue; }
  pkg=$(owner "$lib") || fail "$lib: no package on this machine provides it"
  [ -n "$pkg" ] || fail "$lib: no package on this machine provides it"
  owners[$lib]=$pkg
  echo "  $lib: $pkg"
done

missing=$(uncovered "${declared[@]}")
[ -z "$missing" ] || fail "loaded but not in Depends: $missing"

# The check itself must see a dropped dependency.
without_sdl=$(uncovered $(printf '%s\n' "${declared[@]}" | grep -vx 'libsdl2-2.0-0'))
grep -q '^libSDL2-2.0.so.0 ' <<<"$without_sdl" || fail "the check did not notice SDL missing from Depends"

echo "every library the program and its module load is in Depends (${#libs[@]} libraries)"
