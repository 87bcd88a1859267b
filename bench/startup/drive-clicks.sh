#!/usr/bin/env bash
# Plays the clicks that run-startup.sh --clicks times, as a player would under
# a window manager: closes the info window of the first activation, deals a
# game (Ctrl+N), then N times selects the middle field tile with a left click
# ("Select") and ends the selection with Escape ("Undo"). Every click comes
# once the previous sound is over; Escape rather than a second click ends the
# selection because a click on the blinking tile does nothing while it is
# hidden.
#
# Usage: drive-clicks.sh N      (on $DISPLAY, with the game starting there)
set -euo pipefail

clicks=$1
# s5 on the field: its left and top in the client area, half a tile, and the
# menu bar above the client area.
tile_x=$((592 + 16)) tile_y=$((277 + 16 + 19))

# xdotool's search gives up with BadWindow when a window goes while it walks
# the tree, as Qt's helper windows do at start-up: ask again.
find_window() { # title regex
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
    [ -n "$id" ] && echo "$id" && return 0
    sleep 0.2
  done
  echo "no window named $1" >&2
  return 1
}

info=$(find_window '^Programminfo$')
xdotool windowactivate --sync "$info" key Escape
main=$(find_window '^Chromalia')
xdotool windowactivate --sync "$main" key ctrl+n
sleep 1
for ((i = 0; i < clicks; ++i)); do
  xdotool mousemove --window "$main" "$tile_x" "$tile_y" click 1
  sleep 1.2 # SELECT.wav lasts 0.76 s
  xdotool key Escape
  sleep 1 # UNDO.wav lasts 0.51 s
done
