#!/usr/bin/env bash
# Installs the built packages with dpkg into a scratch root, runs the
# installed game as a player (never root) on Xvfb with a PulseAudio server of
# the test's own whose only output is a null sink, and listens on the sink's
# monitor for the intro sound of the info window that opens at the first
# activation, played through SDL's PulseAudio backend. Then purges both
# packages: the root must be as it was.
# Usage: installed-package.sh <folder with the .deb files>
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=../player.sh
source "$(dirname "$(readlink -f "$0")")/../player.sh"

if [ "${1:-}" = --inner ]; then
  # ---- runs under xvfb-run; the variables come from the outer part ----
  unset QT_QPA_PLATFORM SDL_AUDIODRIVER
  export HOME=$T_HOME XDG_RUNTIME_DIR=$T_RUN XDG_DATA_HOME=$T_HOME/data PULSE_SERVER=unix:$T_RUN/pulse.sock \
    LANGUAGE=de
  player_display

  pids=()
  trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT
  # The player's own sound server; no configuration but the null sink, so
  # nothing else can pick up the sound.
  as_player_exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    --log-level=error -L "module-native-protocol-unix socket=$T_RUN/pulse.sock" \
    -L "module-null-sink sink_name=test" 2>"$T_TMP/pulseaudio.log" &
  pids+=($!)
  for _ in $(seq 100); do
    as_player pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  as_player pactl set-default-sink test || { cat "$T_TMP/pulseaudio.log"; fail "PulseAudio did not start"; }

  as_player_exec parec --device=test.monitor --latency-msec=10 --format=s16le --rate=22050 --channels=1 \
    >"$T_TMP/monitor.raw" &
  pids+=($!)
  # A stretch of the recording before the game starts: what is heard there
  # is not the game's.
  for _ in $(seq 100); do
    [ "$(stat -c %s "$T_TMP/monitor.raw")" -lt 22050 ] || break
    sleep 0.1
  done
  stat -c %s "$T_TMP/monitor.raw" >"$T_TMP/launched-at"

  # As the menu starts it: the command along PATH, the working directory one
  # the player cannot write.
  run_as=()
  [ -z "$T_USER" ] || run_as=(setpriv --reuid="$T_USER" --regid="$T_GROUP" --clear-groups --)
  (cd / && exec env PATH="$T_ROOT/usr/games:$PATH" "${run_as[@]}" chromalia) &
  game=$!
  pids+=("$game")

  visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
  main="" info=""
  for _ in $(seq 300); do
    kill -0 "$game" 2>/dev/null || fail "the installed game ended before its info window appeared"
    [ -n "$main" ] || main=$(visible '^Chromalia V1\.0' | head -n 1)
    [ -z "$(visible '^Chromalia$')" ] || fail "a message box came up (missing library or data file?)"
    info=$(visible '^Programminfo' | head -n 1)
    [ -n "$info" ] && break
    sleep 0.1
  done
  [ -n "$main" ] || fail "the main window did not appear"
  [ -n "$info" ] || fail "the info window did not appear"
  # The desktop matches the window to its entry by class: the lower-case
  # command must still give the program's title.
  class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
  wanted=$(sed -n 's/^StartupWMClass=//p' "$T_ROOT/usr/share/applications/"*.desktop)
  [ -n "$wanted" ] && [ "$class" = "$wanted" ] || fail "window class '$class', desktop entry wants '$wanted'"
  echo "window class $class"
  echo "info window open"
  sleep 5  # the intro lasts about four seconds
  # The sound's way: SDL with PulseAudio's client library, not ALSA's plug-in
  # for the same server.
  maps=$(cat "/proc/$game/maps" 2>/dev/null || true)
  grep -q '/libSDL2-2\.0\.so' <<<"$maps" || fail "SDL is not loaded in the game"
  grep -q '/libpulse\.so' <<<"$maps" || fail "SDL did not load PulseAudio's client library"
  ! grep -q 'libasound_module_pcm_pulse' <<<"$maps" || fail "the sound went through ALSA's PulseAudio plug-in"
  echo "SDL and its PulseAudio backend loaded"
  kill -TERM "${pids[1]}" 2>/dev/null || true  # the recording
  kill -TERM "$game"
  for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game did not end on SIGTERM"
  exit 0
fi

# ---- outer part ----
for tool in dpkg dpkg-deb xvfb-run xdpyinfo xdotool xprop setpriv pulseaudio pactl parec python3; do
  command -v "$tool" >/dev/null || fail "missing tool $tool (see PACKAGES in dev.sh)"
done
shopt -s nullglob
debs=("$1"/chromalia_*.deb "$1"/chromalia-data_*.deb)
[ ${#debs[@]} -eq 2 ] || fail "expected one chromalia and one chromalia-data package in $1"

# Under /tmp so that the player can reach it whatever TMPDIR says.
tmp=$(mktemp -d /tmp/chromalia-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
tree() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort); }
tree >"$tmp/before"

# The libraries come from this machine; the packages' own dependencies are
# what package-depends.sh checks.
dpkg --root="$root" --force-depends --install "${debs[@]}" >"$tmp/dpkg.log" 2>&1 ||
  { cat "$tmp/dpkg.log"; fail "dpkg --install failed"; }
for p in chromalia chromalia-data; do
  dpkg --root="$root" -s "$p" 2>/dev/null | grep -qx 'Status: install ok installed' || fail "$p is not installed"
done
[ -x "$root/usr/games/chromalia" ] || fail "no /usr/games/chromalia"
echo "installed into a scratch root: $(dpkg --root="$root" -L chromalia chromalia-data | grep -c .) paths"

user="" group=""
[ "$(id -u)" -ne 0 ] || { user=$(id -u nobody); group=$(id -g nobody); }
mkdir -p "$tmp/home" "$tmp/run" "$tmp/work"
chmod 700 "$tmp/run"
[ -z "$user" ] || chown -R "$user:$group" "$tmp/home" "$tmp/run" "$tmp/work"

export T_ROOT=$root T_HOME=$tmp/home T_RUN=$tmp/run T_TMP=$tmp/work T_USER=$user T_GROUP=$group
run_inner_on_xvfb || fail "the installed game did not run as a player would"

# The monitor in 10 ms chunks: silent before the game, the intro while the
# info window is up.
python3 - "$tmp/work/monitor.raw" "$(cat "$tmp/work/launched-at")" <<'EOF' ||
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
launched = int(sys.argv[2]) // 2 / 22050
chunk = 221  # 10 ms at 22,050 Hz
loud = [i for i in range(0, len(samples) - chunk, chunk)
        if max(abs(s) for s in samples[i:i + chunk]) > 300]
print(f"recorded {len(samples) / 22050:.2f} s")
if not loud:
    sys.exit("silence only")
first, last = loud[0] / 22050, loud[-1] / 22050
print(f"sound from {first:.2f} s to {last:.2f} s, {len(loud) / 100:.2f} s of it audible")
print(f"game started at {launched:.2f} s")
if launched < 0.5:
    sys.exit("the recording did not run before the game started")
if first < launched:
    sys.exit("sound before the game started")
if not 3.0 <= last - first <= 4.5:
    sys.exit("not the length of the intro (3.9 s)")
EOF
  fail "the intro sound did not come out of the sound server"
echo "the intro sound came out of the sound server"

dpkg --root="$root" --purge chromalia chromalia-data >"$tmp/dpkg.log" 2>&1 ||
  { cat "$tmp/dpkg.log"; fail "dpkg --purge failed"; }
tree >"$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "files left behind after purging"
[ -z "$(dpkg --root="$root" -l 2>/dev/null | grep '^[a-z][a-z] ')" ] || fail "a package is still known to dpkg"
echo "purged: nothing left"
