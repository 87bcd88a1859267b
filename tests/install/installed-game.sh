#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the part of a player
# who starts the game from the application menu: the installed program may not
# write beside itself, must find its libraries and help file, keeps highscore
# and settings in the per-user data directory, and closes on "Programm beenden?".
#
# Usage: installed-game.sh <cmake> <build dir> <config> <bindir> <plugin file>
#                          <icon sizes, comma-separated> <runtime files, comma-separated>
#
# "Cannot write" has to hold for root too (CI runs as root, and root passes
# every permission check): the prefix is made read-only for its owner, and
# root hands the program to the unprivileged user nobody, exactly the
# situation of a player in front of a system-wide install.
set -euo pipefail

fail() { echo "FAIL: $*"; exit 1; }

if [ "${1:-}" = --inner ]; then
  # ---- runs under xvfb-run; the variables come from the outer part ----
  # The German game, whatever language the machine prefers.
  export SDL_AUDIODRIVER=dummy LANGUAGE=de
  unset QT_QPA_PLATFORM
  cp "$XAUTHORITY" "$T_RUN/Xauthority"
  [ -z "$T_USER" ] || chown "$T_USER:$T_GROUP" "$T_RUN/Xauthority"

  run_as=()
  [ -z "$T_USER" ] || run_as=(setpriv --reuid="$T_USER" --regid="$T_GROUP" --clear-groups --)
  # Now and then the fresh server does not answer yet (or not at all): wait a
  # little, and let the outer part start another one.
  for _ in $(seq 50); do
    XAUTHORITY="$T_RUN/Xauthority" "${run_as[@]}" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  XAUTHORITY="$T_RUN/Xauthority" "${run_as[@]}" xdpyinfo >/dev/null 2>&1 || { echo "X server not reachable"; exit 3; }
  # As the menu starts it: the Exec line of the installed desktop entry, found
  # along PATH, in a folder the program cannot write.
  read -r -a exec_line < <(sed -n 's/^Exec=//p' "$T_DESKTOP")
  (cd "$T_PREFIX/$T_BINDIR" &&
    exec env PATH="$T_PREFIX/$T_BINDIR:$PATH" HOME="$T_HOME" XDG_DATA_HOME="$T_DATA" \
      XDG_RUNTIME_DIR="$T_RUN" XAUTHORITY="$T_RUN/Xauthority" "${run_as[@]}" "${exec_line[@]}") &
  pid=$!
  trap 'kill -KILL $pid 2>/dev/null || true' EXIT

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
  trap - EXIT
  code=0
  wait $pid || code=$?
  [ $code -eq 0 ] || fail "the program exited with $code"
  echo "closed through Spiel > Beenden"
  exit 0
fi

# ---- outer part ----
cmake=$1 build=$2 config=$3 bindir=$4 plugin=$5
IFS=',' read -r -a icon_sizes <<<"$6"
IFS=',' read -r -a runtime_files <<<"$7"

for tool in xvfb-run xdpyinfo xdotool setpriv appstreamcli desktop-file-validate; do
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
  T_RUN=$tmp/run T_USER=$user T_GROUP=$group
# -noreset: otherwise the server starts over when the probe above, its only
# client, disconnects, and the game may knock while it does.
for attempt in 1 2; do
  code=0
  xvfb-run -a -n $((200 + ($$ + attempt * 97) % 500)) -s "-noreset -screen 0 1024x768x24" "$(readlink -f "$0")" --inner ||
    code=$?
  [ $code -eq 3 ] || break
done
[ $code -eq 0 ] || fail "the installed program did not run as a player would"

data=$tmp/home/data/Chromalia
[ -f "$data/Highscore.cmz" ] || fail "no highscore file in $data"
[ "$(stat -c %s "$data/Highscore.cmz")" -eq 1300 ] || fail "highscore file is not five records"
grep -q '^LastPicture=' "$data/Chromalia.ini" 2>/dev/null || fail "no settings written to $data/Chromalia.ini"
written=$(find "$prefix" -newer "$tmp/stamp" -print)
[ -z "$written" ] || fail "the program wrote into its install tree: $written"
echo "highscore and settings kept in \$XDG_DATA_HOME/Chromalia"
