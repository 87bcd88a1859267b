#!/usr/bin/env bash
# Starts the real program on a real X server and waits for its main window.
# Usage: smoke.sh <executable> [screenshot.png]
set -euo pipefail
exe=$1
shot=${2:-}

if [ -z "${DISPLAY:-}" ] || [ "${SMOKE_INNER:-}" != 1 ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  SMOKE_INNER=1 HOME=$home XDG_DATA_HOME=$home/.local/share \
    xvfb-run -a -s "-screen 0 1024x768x24" "$(readlink -f "$0")" "$@"
  exit $?
fi

export SDL_AUDIODRIVER=dummy
# The German game, whatever language the machine prefers.
export LANGUAGE=de
unset QT_QPA_PLATFORM
"$exe" &
pid=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^Chromalia V1\.0$' >/dev/null; then
  echo "main window did not appear"
  kill "$pid" 2>/dev/null || true
  exit 1
fi
echo "main window mapped"
if [ -n "$shot" ]; then
  sleep 1
  import -window root "$shot" 2>/dev/null || true
fi
# SIGTERM must still end the program.
kill -TERM "$pid"
for _ in $(seq 50); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "ended on SIGTERM"
    exit 0
  fi
  sleep 0.1
done
echo "program ignored SIGTERM"
kill -KILL "$pid"
exit 1
