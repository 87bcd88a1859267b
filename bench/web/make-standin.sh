#!/usr/bin/env bash
# Assembles the stand-in site the benchmark and the offline tests can run
# on before the game's page exists: the web assets, the stand-in page, the
# offline files, any wasm module given, the service worker written last.
#
#   make-standin.sh <web-assets folder> <wasm file> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
assets=$1
wasm=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
cp -r "$assets"/. "$out"/
cp "$here"/standin/* "$out"/
cp "$src"/web/page/offline.js "$src"/web/page/manifest.webmanifest "$out"/
cp "$wasm" "$out"/chromalia.wasm
cmake -DSITE="$out" -DTEMPLATE="$src/web/sw.js" -P "$src/web/offline-sw.cmake"
