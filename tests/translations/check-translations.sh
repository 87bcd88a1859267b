#!/bin/sh
# The translation sources are current and complete: lupdate run over the
# sources changes no .ts file, and no entry is unfinished, obsolete or
# vanished.
#   check-translations.sh <lupdate> <source dir> <lupdate arguments...>
set -eu
lupdate=$1
src=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

set -- "$@" -ts
for ts in "$src"/resources/translations/chromalia_*.ts; do
  cp "$ts" "$tmp/"
  set -- "$@" "$tmp/$(basename "$ts")"
done
cd "$src"
if ! "$lupdate" "$@" >"$tmp/lupdate.log" 2>&1; then
  cat "$tmp/lupdate.log"
  exit 1
fi

status=0
for ts in "$src"/resources/translations/chromalia_*.ts; do
  name=$(basename "$ts")
  if ! diff -u "$ts" "$tmp/$name"; then
    echo "$name is not current: run 'cmake --build <build dir> --target update_translations', then translate"
    status=1
  fi
  if grep -n 'type="\(unfinished\|obsolete\|vanished\)"' "$tmp/$name"; then
    echo "$name has entries to finish or remove (shown above)"
    status=1
  fi
done
exit $status
