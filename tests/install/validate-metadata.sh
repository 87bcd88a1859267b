#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the build configured them
# must pass the freedesktop validators (no network: screenshots stay unchecked).
# Usage: validate-metadata.sh <folder with the configured files>
set -euo pipefail
dir=$1

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "missing tool $tool (see PACKAGES in dev.sh)"; exit 1; }
done

shopt -s nullglob
desktop=("$dir"/*.desktop)
metainfo=("$dir"/*.metainfo.xml)
if [ ${#desktop[@]} -ne 1 ] || [ ${#metainfo[@]} -ne 1 ]; then
  echo "expected one desktop entry and one metainfo file in $dir"
  exit 1
fi

status=0
desktop-file-validate "${desktop[0]}" || status=1
# Hints are shown; warnings fail as errors do.
out=$(appstreamcli validate --no-net --no-color --pedantic "${metainfo[0]}" 2>&1) || status=1
echo "$out"
if grep -qE '^[EW]: ' <<<"$out"; then
  echo "appstreamcli has warnings"
  status=1
fi

# The metadata's launchable must be the desktop entry installed beside it.
id=$(basename "${metainfo[0]}" .metainfo.xml)
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "${metainfo[0]}" ||
  { echo "launchable does not name $id.desktop"; status=1; }
[ "$(basename "${desktop[0]}")" = "$id.desktop" ] || { echo "desktop entry is not named $id.desktop"; status=1; }

[ $status -eq 0 ] && echo "desktop entry and metadata valid"
exit $status
