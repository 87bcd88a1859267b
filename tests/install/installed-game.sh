#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the part of a player
# who starts the game from the application menu: the installed program may not
# write beside itself, must find its libraries and help file, keeps highscore
# and settings in the per-user data directory, and closes on "Programm beenden?".
#
# Usage: installed-game.sh session-bus|no-session-bus <cmake> <build dir> <config> <bindir>
#          <plugin file> <icon sizes, comma-separated> <runtime files, comma-separated>
#
#   session-bus     as on a player's desktop: a private session bus of the
#                   player's with the accessibility bus on it, and Qt's
#                   accessibility bridge talking to it
#   no-session-bus  no session bus address at all: libdbus tries to start a
#                   bus with dbus-launch, which fails where it is missing
#
# "Cannot write" has to hold for root too (CI runs as root, and root passes
# every permission check): the prefix is made read-only for its owner, and
# root hands the program to the unprivileged user nobody, exactly the
# situation of a player in front of a system-wide install.
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=../player.sh
source "$(dirname "$(readlink -f "$0")")/../player.sh"

# The names on the session bus whose connection belongs to process $1.
bus_names_of() {
  local name
  for name in $(as_player dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                  org.freedesktop.DBus.ListNames | sed -n 's/^ *string "\(:.*\)"$/\1/p'); do
    as_player dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      grep -qx " *uint32 $1" && echo "$name"
  done
  return 0
}

if [ "${1:-}" = --inner ]; then
  # ---- runs under xvfb-run; the variables come from the outer part ----
  # The German game, whatever language the machine prefers.
  export SDL_AUDIODRIVER=dummy HOME=$T_HOME XDG_DATA_HOME=$T_DATA XDG_RUNTIME_DIR=$T_RUN LANGUAGE=de
  unset QT_QPA_PLATFORM
  player_display

  # Every process started here ends with this part.
  pid="" bus="" launcher=""
  stop_all() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    [ -z "$launcher" ] || kill -TERM -- "-$launcher" 2>/dev/null || true
    [ -z "$bus" ] || kill -TERM "$bus" 2>/dev/null || true
    wait 2>/dev/null || true
  }
  trap stop_all EXIT

  if [ "$T_SESSION" = session-bus ]; then
    as_player_exec dbus-daemon --session --nofork --print-address=1 >"$T_RUN/bus-address" 2>/dev/null &
    bus=$!
    for _ in $(seq 50); do
      [ ! -s "$T_RUN/bus-address" ] || break
      sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$T_RUN/bus-address")
    [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS
    # A background job of a script leads no process group, so setsid needs no
    # fork: $! leads a session and group of its own, the launcher's bus too.
    as_player_exec setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    a11y=""
    for _ in $(seq 100); do
      a11y=$(as_player dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep 'boolean true' || true)
      [ -z "$a11y" ] || break
      sleep 0.1
    done
    [ -n "$a11y" ] || fail "the accessibility bus did not start"
    echo "session bus $DBUS_SESSION_BUS_ADDRESS with the accessibility bus"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  else
    unset DBUS_SESSION_BUS_ADDRESS
    if command -v dbus-launch >/dev/null; then
      echo "no session bus address; dbus-launch is installed: libdbus starts a bus, which ends with the display"
    else
      echo "no session bus address and no dbus-launch: libdbus's attempt to start a bus fails"
    fi
  fi

  # As the menu starts it: the Exec line of the installed desktop entry, found
  # along PATH, in a folder the program cannot write. The runtime folder
  # holds no bus socket: the bus is the one above or none.
  read -r -a exec_line < <(sed -n 's/^Exec=//p' "$T_DESKTOP")
  (cd "$T_PREFIX/$T_BINDIR" && PATH="$T_PREFIX/$T_BINDIR:$PATH" && as_player_exec "${exec_line[@]}") &
  pid=$!

  # Captions are matched by their start: Qt may append " — Chromalia" to
  # every caption but the one that is just that.
  visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
  name_of() { xdotool getwindowname "$1" 2>/dev/null || true; }

  main=""
  for _ in $(seq 300); do
    kill -0 $pid 2>/dev/null || fail "the program ended before its window appeared"
    # A plain box before the main window is "Fehler beim Laden der DLL" or an
    # error box: a library or data file was not found.
    [ -z "$(visible '^Chromalia$')" ] || fail "a message box came up at start (missing library?)"
    main=$(visible '^Chromalia V1\.0' | head -n 1)
    [ -n "$main" ] && break
    sleep 0.1
  done
  [ -n "$main" ] || fail "the main window did not appear"
  echo "main window mapped"
  if [ "$T_SESSION" = session-bus ]; then
    [ -n "$(bus_names_of "$pid")" ] || fail "the game is not on the session bus"
    echo "the game is on the session bus"
  fi

  # Whatever comes up modally (the info window at the first activation, the
  # confirmation) is answered; the main window is asked for help once (F1),
  # then to close (Spiel > Beenden). Every step is bounded in time.
  help_window=""
  check_help() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    # The viewer is a large window; a missing help file gives a small box.
    [ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 400 ] ||
      fail "F1 did not open the help viewer ($(name_of "$1"), ${WIDTH}x$HEIGHT)"
    help_window=$1
    echo "help viewer opened: $(name_of "$1")"
  }
  deadline=$((SECONDS + 60))
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not close"
    other=""
    for w in $(visible .); do
      [ "$w" = "$main" ] || [ "$w" = "$help_window" ] || other=$w
    done
    if [ -n "$other" ]; then
      name=$(name_of "$other")
      echo "answering: $name"
      xdotool windowfocus "$other" 2>/dev/null || true
      sleep 0.2
      case "$name" in
        Bestätigung*) xdotool key alt+j ;;
        Hilfe*) check_help "$other" ;;
        # Its only way out is the "Schließen" button, which takes no focus.
        Programminfo*) xdotool mousemove --window "$other" 548 336 click 1 ;;
        Chromalia) fail "a message box came up (missing library?)" ;;
        *) xdotool key Escape ;;
      esac
    else
      xdotool windowfocus "$main" 2>/dev/null || true
      sleep 0.2
      if [ -z "$help_window" ]; then
        xdotool key F1
        # The info window of the first activation may come up instead: then
        # it is answered like any other and F1 is pressed again.
        opened=""
        for _ in $(seq 50); do
          for w in $(visible .); do [ "$w" = "$main" ] || opened=$w; done
          [ -n "$opened" ] && break
          sleep 0.1
        done
        [ -n "$opened" ] || fail "F1 opened no window"
        [[ "$(name_of "$opened")" != Hilfe* ]] || check_help "$opened"
      else
        echo "Spiel > Beenden"
        xdotool key alt+s
        sleep 0.3
        xdotool key b
      fi
    fi
    sleep 0.5
  done
  code=0
  wait $pid || code=$?
  pid=""
  [ $code -eq 0 ] || fail "the program exited with $code"
  echo "closed through Spiel > Beenden"
  if [ -n "$bus" ]; then
    stop_all
    for _ in $(seq 50); do
      left=$(ps -o pid=,comm= --sid "$launcher" --pid "$bus" 2>/dev/null || true)
      [ -n "$left" ] || break
      sleep 0.1
    done
    [ -z "$left" ] || fail "bus daemons still running: $left"
    echo "session and accessibility bus stopped"
  fi
  exit 0
fi

# ---- outer part ----
session=$1 cmake=$2 build=$3 config=$4 bindir=$5 plugin=$6
IFS=',' read -r -a icon_sizes <<<"$7"
IFS=',' read -r -a runtime_files <<<"$8"
case "$session" in session-bus | no-session-bus) ;; *) fail "unknown mode $session" ;; esac

for tool in xvfb-run xdpyinfo xdotool setpriv appstreamcli desktop-file-validate dbus-daemon dbus-send setsid; do
  command -v "$tool" >/dev/null || fail "missing tool $tool (see PACKAGES in dev.sh)"
done

# Under /tmp so that nobody can reach it whatever TMPDIR says.
tmp=$(mktemp -d /tmp/chromalia-install.XXXXXX)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
prefix=$tmp/prefix

"$cmake" --install "$build" --config "$config" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install failed"; }

share=$prefix/share
desktop=$(find "$share/applications" -name '*.desktop' | head -n 1)
id=$(basename "$desktop" .desktop)

expected=("$bindir/chromalia" "lib/chromalia/$plugin" "share/man/man6/chromalia.6.gz"
          "share/man/de/man6/chromalia.6.gz" "share/applications/$id.desktop"
          "share/metainfo/$id.metainfo.xml")
for f in "${runtime_files[@]}"; do expected+=("share/chromalia/$(basename "$f")"); done
for f in "$build"/bin/translations/*.qm; do expected+=("share/chromalia/translations/$(basename "$f")"); done
for s in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/${s}x$s/apps/chromalia.png"); done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/$bindir/chromalia" ] || fail "the program is not executable"
grep -qx 'Icon=chromalia' "$desktop" || fail "the desktop entry names another icon"
# Each icon is the size its folder says.
for s in "${icon_sizes[@]}"; do
  header=$(od -An -tx1 -j16 -N8 "$share/icons/hicolor/${s}x$s/apps/chromalia.png" | tr -d ' \n')
  [ "$header" = "$(printf '%08x%08x' "$s" "$s")" ] || fail "icon ${s}x$s has another size"
done
echo "install tree complete (${#expected[@]} files checked)"

desktop-file-validate "$desktop" || fail "installed desktop entry invalid"
appstreamcli validate-tree --no-net --no-color "$prefix" || fail "appstreamcli validate-tree"

# The player's side: a home of their own, an install they cannot write.
user="" group=""
[ "$(id -u)" -ne 0 ] || { user=$(id -u nobody); group=$(id -g nobody); }
mkdir -p "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
[ -z "$user" ] || chown -R "$user:$group" "$tmp/home" "$tmp/run"
chmod -R a-w "$prefix"
touch "$tmp/stamp"

export T_PREFIX=$prefix T_BINDIR=$bindir T_DESKTOP=$desktop T_HOME=$tmp/home T_DATA=$tmp/home/data \
  T_RUN=$tmp/run T_USER=$user T_GROUP=$group T_SESSION=$session
run_inner_on_xvfb || fail "the installed program did not run as a player would"

data=$tmp/home/data/Chromalia
[ -f "$data/Highscore.cmz" ] || fail "no highscore file in $data"
[ "$(stat -c %s "$data/Highscore.cmz")" -eq 1300 ] || fail "highscore file is not five records"
grep -q '^LastPicture=' "$data/Chromalia.ini" 2>/dev/null || fail "no settings written to $data/Chromalia.ini"
written=$(find "$prefix" -newer "$tmp/stamp" -print)
[ -z "$written" ] || fail "the program wrote into its install tree: $written"
echo "highscore and settings kept in \$XDG_DATA_HOME/Chromalia"
