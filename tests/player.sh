# shellcheck shell=bash
# What the tests of an installed game share (sourced): the player's side of a
# system-wide install, on an X server of the test's own. The outer part runs
# the script again with --inner under xvfb-run; T_USER and T_GROUP name the
# player (empty: whoever runs the test; root hands the game to nobody).

# as_player [exec] COMMAND...: runs COMMAND as the player. With exec the
# shell becomes COMMAND, for a background job: $! is then its pid, and
# killing it leaves nothing running.
as_player() {
  local how=()
  if [ "$1" = exec ]; then
    how=(exec)
    shift
  fi
  [ -z "${T_USER:-}" ] || set -- setpriv --reuid="$T_USER" --regid="$T_GROUP" --clear-groups -- "$@"
  "${how[@]}" "$@"
}

as_player_exec() { as_player exec "$@"; }

# Inner part: hands the display to the player (a copy of the server's cookie
# in their runtime folder T_RUN) and waits until it answers them. Now and
# then a fresh server does not answer yet, or not at all: exit 3 has the
# outer part start another.
player_display() {
  cp "$XAUTHORITY" "$T_RUN/Xauthority"
  [ -z "${T_USER:-}" ] || chown "$T_USER:$T_GROUP" "$T_RUN/Xauthority"
  export XAUTHORITY=$T_RUN/Xauthority
  for _ in $(seq 50); do
    as_player xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "X server not reachable"
  exit 3
}

# Outer part: runs this script with --inner under a fresh Xvfb, a second
# time should the first server not answer. -noreset: otherwise the server
# starts over when the probe above, its only client, disconnects, and the
# game may knock while it does.
run_inner_on_xvfb() {
  local code
  for attempt in 1 2; do
    code=0
    xvfb-run -a -n $((200 + ($$ + attempt * 97) % 500)) -s "-noreset -screen 0 1024x768x24" \
      "$(readlink -f "$0")" --inner || code=$?
    [ $code -eq 3 ] || break
  done
  return $code
}
