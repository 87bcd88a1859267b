#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first top-level window mapped and
# to its first paint, the memory the process owns (anonymous) and its resident
# memory once settled, and CPU and wake-ups while idle, for the real
# program against a bare Qt 6 main window (and a bare Xlib window as the floor)
# on a private Xvfb. Runs the programs alternately, in a new order each round,
# and prints medians; the program's times against the bare Qt window are also
# taken round by round, each run against the reference run of its own round,
# and given as the median of those ratios with their quartiles, which a
# machine that is busy now and then disturbs far less.
# The program runs as on a desktop with a sound server (a private PulseAudio
# with a null sink, idle as a player's server is when a game starts) and with
# no sound server to be found; a third run in each round records the sink's
# monitor to time the first sound, and only its sound is reported. Then, under
# a window manager, a game is dealt and a field tile clicked again and again
# to time from each click to its sound at the monitor.
#
# Usage: run-startup.sh [options] [BUILD_DIR]     (default BUILD_DIR: build/release)
#   -n RUNS            runs of each program, that is rounds (default 15)
#   --settle MS        wait after the map before reading memory (default 8000)
#   --idle MS          idle window for CPU ticks and wake-ups (default 3000)
#   --program PATH     the program to measure (default BUILD_DIR/bin/Chromalia)
#   --compare LABEL=PATH  also measure another build of it, run as the program is in
#                      each case (e.g. before and after a change, side by side);
#                      PATH is the program or the build folder that holds bin/Chromalia
#   --extra LABEL=CMD  also measure CMD (e.g. a peer game), repeatable
#   --sound WHICH      both (default), on (sound server only), off (none only)
#   --clicks N         clicks timed with the sound server (default 11, 0: none)
#   --smoke            one short round; fails only if a window never maps
# Needs BUILD_DIR/startup/{startprobe,bareqt,barexlib} (target startup_bench),
# for the sound server pulseaudio and parec (pulseaudio, pulseaudio-utils),
# for the clicks openbox and xdotool.
set -euo pipefail

runs=15 settle=8000 idle=3000 smoke=0 program="" sound=both clicks=11 compare="" compare_label=
extra_labels=() extra_cmds=()
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --compare) compare_label=${2%%=*} compare=${2#*=}; shift 2 ;;
    --extra) extra_labels+=("${2%%=*}"); extra_cmds+=("${2#*=}"); shift 2 ;;
    --sound) sound=$2; shift 2 ;;
    --clicks) clicks=$2; shift 2 ;;
    --smoke) smoke=1; runs=1; settle=300; idle=500; clicks=0; shift ;;
    -h|--help) sed -n '2,/^set -e/{/^#/p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
build=${build:-build/release}
build=$(cd "$build" && pwd)
program=${program:-$build/bin/Chromalia}
# A build folder stands for the program in it.
[ -n "$compare" ] && [ -d "$compare" ] && compare=$compare/bin/$(basename "$program")
probe=$build/startup/startprobe
for f in "$probe" "$build/startup/bareqt" "$build/startup/barexlib" "$program" ${compare:+"$compare"}; do
  if [ ! -x "$f" ]; then
    echo "missing $f: build the target startup_bench first" >&2
    exit 2
  fi
done

case "$sound" in
  both|on|off) ;;
  *) echo "--sound takes both, on or off" >&2; exit 2 ;;
esac
if [ "$sound" != off ] && ! { command -v pulseaudio && command -v parec; } >/dev/null; then
  if [ "$sound" = on ]; then
    echo "--sound on needs pulseaudio and parec (apt install pulseaudio pulseaudio-utils)" >&2
    exit 2
  fi
  echo "no pulseaudio or parec here: measuring without a sound server only" >&2
  sound=off
fi

work=$(mktemp -d)
name=$(basename "$program")
xvfb_pid="" pulse_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A private server; -displayfd tells when it is ready. Its number is far above
# the ones other jobs' servers take first (-displayfd alone starts at 0,
# xvfb-run -a at 99): on a shared machine a server started without a lock
# file in place would otherwise take over the socket of this one.
for n in $((1000 + $$ % 800)) $((1800 + $$ % 100)); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] && break
  { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null || true
  xvfb_pid=""
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=":$(head -n1 "$work/display")"
# A player's session: the real window system, no sound driver forced, a fresh
# home for whatever the programs write there.
unset QT_QPA_PLATFORM SDL_AUDIODRIVER
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/run-sound" "$XDG_CONFIG_HOME/pulse"
chmod 700 "$XDG_RUNTIME_DIR" "$work/run-sound"
# Where no server runs, none is started on demand either (as a normal user the
# PulseAudio client would spawn one).
echo "autospawn = no" >"$XDG_CONFIG_HOME/pulse/client.conf"

if [ "$sound" != off ]; then
  # A private server with only a null sink and the local socket: no hardware,
  # no session bus. Without --system it runs as root too, with a warning.
  XDG_RUNTIME_DIR=$work/run-sound pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
    --log-target=file:"$work/pulse.log" \
    -L "module-null-sink sink_name=startup_bench rate=44100 channels=2" -L module-native-protocol-unix &
  pulse_pid=$!
  for _ in $(seq 100); do
    XDG_RUNTIME_DIR=$work/run-sound pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! XDG_RUNTIME_DIR=$work/run-sound pactl info >/dev/null 2>&1; then
    echo "PulseAudio did not start:" >&2
    cat "$work/pulse.log" >&2 2>/dev/null || true
    # A smoke run only needs a window; it goes on without the sound case.
    [ "$smoke" -eq 1 ] && [ "$sound" = both ] || exit 2
    { kill "$pulse_pid"; wait "$pulse_pid"; } 2>/dev/null || true
    pulse_pid="" sound=off
  fi
fi

# The program's sound: each case has its own runtime folder, where a player's
# sound server puts its socket; only the sound case finds one there. The sound
# case is compared with a bare Qt window that has the server's socket in reach
# too. The recorder is not beside them: to deliver 10 ms chunks it keeps the
# server's real-time sink thread waking all the time, taking the second core
# from a program that decodes its artwork there. A run of its own reports the
# sound.
labels=("bare Xlib" "bare Qt 6")
cmds=("$build/startup/barexlib" "$build/startup/bareqt")
listen=("" "")
program_index=() program_case=() program_ref=() program_name=() heard_index=()
if [ "$sound" != off ]; then
  recorder="parec --raw --format=s16le --channels=1 --rate=44100 --latency-msec=10 -d startup_bench.monitor"
  ref=${#cmds[@]}
  labels+=("bare Qt 6 +sound") cmds+=("env XDG_RUNTIME_DIR=$work/run-sound $build/startup/bareqt")
  listen+=("")
  program_index+=(${#cmds[@]}) program_case+=("sound server") program_ref+=("$ref") program_name+=("$name")
  labels+=("$name +sound") cmds+=("env XDG_RUNTIME_DIR=$work/run-sound $program")
  listen+=("")
  if [ -n "$compare" ]; then
    program_index+=(${#cmds[@]}) program_case+=("sound server") program_ref+=("$ref") program_name+=("$compare_label")
    labels+=("$compare_label +sound") cmds+=("env XDG_RUNTIME_DIR=$work/run-sound $compare")
    listen+=("")
  fi
  heard_index+=(${#cmds[@]})
  labels+=("$name +sound +rec") cmds+=("env XDG_RUNTIME_DIR=$work/run-sound $program")
  listen+=("$recorder")
fi
if [ "$sound" != on ]; then
  program_index+=(${#cmds[@]}) program_case+=("no sound server") program_ref+=(1) program_name+=("$name")
  labels+=("$name") cmds+=("$program")
  listen+=("")
  if [ -n "$compare" ]; then
    program_index+=(${#cmds[@]}) program_case+=("no sound server") program_ref+=(1) program_name+=("$compare_label")
    labels+=("$compare_label") cmds+=("$compare")
    listen+=("")
  fi
fi
for i in "${!extra_cmds[@]}"; do
  labels+=("${extra_labels[$i]}") cmds+=("${extra_cmds[$i]}") listen+=("")
done


failed=0
measure() { # index run
  local out rc=0
  # shellcheck disable=SC2086 # an extra command may carry its own arguments
  local listen_opt=()
  [ -n "${listen[$1]}" ] && listen_opt=(--listen "XDG_RUNTIME_DIR=$work/run-sound exec ${listen[$1]}")
  out=$("$probe" --settle "$settle" --idle "$idle" --log "$work/program-$1.log" "${listen_opt[@]}" -- ${cmds[$1]}) || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "${labels[$1]}: no window mapped (see below)" >&2
    tail -n 20 "$work/program-$1.log" >&2 || true
    failed=1
    return
  fi
  echo "round=$2 $out" >>"$work/results-$1"
}

# One unreported round first, so every measured run finds the files cached.
if [ "$smoke" -eq 0 ] && [ "$runs" -gt 0 ]; then
  for i in "${!cmds[@]}"; do
    "$probe" --settle 0 --idle 0 -- ${cmds[$i]} >/dev/null 2>&1 || true
  done
fi
# The load before the rounds: another job's burst shows as a spread of the
# ratios, a busy machine throughout here.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Each round starts one further along the list, so that no program always
# runs right after the same other one.
count=${#cmds[@]}
for ((r = 1; r <= runs; r++)); do
  for ((k = 0; k < count; k++)); do
    measure $(((r - 1 + k) % count)) "$r"
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Click to sound, after the rounds so the window manager takes no part in
# them: it is there for the keys the driver sends (Escape, Ctrl+N), which reach
# a Qt window under Xvfb reliably only with one.
[ "$sound" = off ] && clicks=0
if [ "$clicks" -gt 0 ] && ! { command -v openbox && command -v xdotool; } >/dev/null; then
  echo "no openbox or xdotool here: no clicks timed" >&2
  clicks=0
fi
if [ "$clicks" -gt 0 ]; then
  click_load=$(cut -d' ' -f1-3 /proc/loadavg)
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  driver=$(printf '%q ' "$(dirname "$0")/drive-clicks.sh" "$clicks")
  if ! "$probe" --settle 0 --idle 0 --log "$work/clicks.log" --listen "XDG_RUNTIME_DIR=$work/run-sound exec $recorder" \
    --drive "$driver" -- env XDG_RUNTIME_DIR="$work/run-sound" "$program" >"$work/clicks" 2>"$work/clicks.err"; then
    echo "the click run failed:" >&2
    cat "$work/clicks.err" >&2
    tail -n 20 "$work/clicks.log" >&2 || true
    failed=1
  elif [ -s "$work/clicks.err" ]; then
    cat "$work/clicks.err" >&2
  fi
  { kill "$wm_pid" && wait "$wm_pid"; } 2>/dev/null || true
  wm_pid=""
fi

field() { # file key -> values, one per line
  sed -n "s/.*\<$2=\([^ ]*\).*/\1/p" "$1"
}
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
minmax() { sort -n | awk 'NR==1{lo=$1} {hi=$1} END {if (NR) printf "%s-%s", lo, hi}'; }
# The ratio of KEY in each round where both runs have it (the first file's run
# over the second's), one per line.
per_round() { # file reference-file key
  awk -v key="$3" 'FNR == 1 {f++}
    {r = v = ""
     for (k = 1; k <= NF; k++) {split($k, kv, "="); if (kv[1] == "round") r = kv[2]; if (kv[1] == key) v = kv[2]}
     if (r == "" || v == "" || v == "none") next
     if (f == 1) a[r] = v; else if ((r in a) && v > 0) print a[r] / v}' "$1" "$2"
}
# Median, first and third quartile (linear between ranks) and count.
quartiles() {
  sort -g | awk '{v[NR] = $1}
    function q(p,  x, i) {x = 1 + (NR - 1) * p; i = int(x); return i >= NR ? v[NR] : v[i] + (x - i) * (v[i + 1] - v[i])}
    END {if (NR == 0) print "- - - 0"; else printf "%.3f %.3f %.3f %d\n", q(0.5), q(0.25), q(0.75), NR}'
}

echo "Start-up on $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), Xvfb 1024x768x24, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load average before: $load_before, after the rounds: $load_after; $runs run(s) each, alternating; memory ${settle} ms after the map; idle over ${idle} ms"
[ "$runs" -gt 0 ] && printf '%-22s %8s %17s %9s %9s %11s %8s %8s %11s %8s %8s\n' program "map ms" "(min-max)" "paint ms" "last ms" \
  "CPU ms@map" "own MB" "RSS MB" "idle ticks" wakeups threads
declare -A map_median paint_median last_median
for i in "${!cmds[@]}"; do
  f=$work/results-$i
  [ -s "$f" ] || continue
  m=$(field "$f" map_ms | median)
  p=$(field "$f" paint_ms | grep -v none | median)
  l=$(field "$f" last_paint_ms | grep -v none | median)
  map_median[$i]=$m
  paint_median[$i]=$p
  last_median[$i]=$l
  printf '%-22s %8.1f %17s %9s %9s %11s %8.1f %8.1f %11s %8s %8s\n' "${labels[$i]}" "$m" "($(field "$f" map_ms | minmax))" "$p" "$l" \
    "$(field "$f" cpu_ms | median)" \
    "$(field "$f" anon_kb | median | awk '{print $1/1024}')" \
    "$(field "$f" rss_kb | median | awk '{print $1/1024}')" \
    "$(field "$f" idle_ticks | sort -n | tail -n1)" \
    "$(field "$f" wakeups | median)" "$(field "$f" threads | sort -n | tail -n1)"
done
declare -A cpu_median
for i in "${!cmds[@]}"; do
  [ -s "$work/results-$i" ] && cpu_median[$i]=$(field "$work/results-$i" cpu_ms | median)
done
for k in "${!program_index[@]}"; do
  i=${program_index[$k]} ref=${program_ref[$k]}
  [ -n "${map_median[$i]:-}" ] && [ -n "${map_median[$ref]:-}" ] || continue
  f=$work/results-$i
  goal=0
  [ "${program_case[$k]}" = "sound server" ] && goal=1
  awk -v p="${map_median[$i]}" -v q="${map_median[$ref]}" -v pp="${paint_median[$i]:--}" -v pq="${paint_median[$ref]:--}" \
    -v lp="${last_median[$i]:--}" -v lq="${last_median[$ref]:--}" \
    -v cp="${cpu_median[$i]}" -v cq="${cpu_median[$ref]}" -v name="${program_name[$k]}" -v kind="${program_case[$k]}" \
    -v anon="$(field "$f" anon_kb | median)" -v rss="$(field "$f" rss_kb | median)" -v goal="$goal" \
    -v refname="${labels[$ref]}" -v settle="$settle" \
    -v rmap="$(per_round "$f" "$work/results-$ref" map_ms | quartiles)" \
    -v rlast="$(per_round "$f" "$work/results-$ref" last_paint_ms | quartiles)" \
    -v rcpu="$(per_round "$f" "$work/results-$ref" cpu_ms | quartiles)" \
    'function spread(s, what,  x) {split(s, x, " "); if (x[4] == 0) return ""
                                   return sprintf("%s %.2f x (quartiles %.2f-%.2f)", what, x[1], x[2], x[3])}
     BEGIN {split(rmap, m, " "); split(rlast, l, " ")
            printf "%s, %s: window mapped %.2f x %s", name, kind, p / q, refname
            if (pp != "-" && pq != "-") printf ", first paint %.2f x", pp / pq
            if (lp != "-" && lq != "-") printf ", last paint %.2f x", lp / lq
            printf ", CPU until the map %.2f x; %.1f MB own memory (%.1f MB resident) %g s after the map",
                   cp / cq, anon / 1024, rss / 1024, settle / 1000
            if (goal) printf " (goals: at most 1.15 x and 9.5 MB: %s)",
                             p / q <= 1.15 && anon / 1024 <= 9.5 ? "both met" : "missed"
            if (m[4] > 0) {
                printf "\n  round by round (%d rounds, each against the %s run of its round): %s, %s, %s",
                       m[4], refname, spread(rmap, "mapped"), spread(rlast, "last paint"), spread(rcpu, "CPU until the map")
                if (goal && l[4] > 0)
                    printf "\n  goals on the medians of the rounds: map at most 1.15 x: %s; last paint at most 1.35 x: %s; own memory at most 9.5 MB: %s",
                           m[1] <= 1.15 ? "met" : "missed", l[1] <= 1.35 ? "met" : "missed", anon / 1024 <= 9.5 ? "met" : "missed"
            }
            printf "\n"}'
done
for i in "${heard_index[@]}"; do
  f=$work/results-$i
  [ -s "$f" ] || continue
  # Intro latency: the first loud chunk at the sink's monitor against the
  # map of the next window (the info window of the first activation).
  lat=$(field "$f" sound_ms | paste -d' ' - <(field "$f" next_map_ms) |
    awk '$1 != "none" && $2 != "none" {print $1 - $2}')
  heard=$(field "$f" sound_ms | grep -vc none || true)
  echo "$name, sound server: first sound heard in $heard of $runs run(s); after the next window mapped:" \
    "median $(median <<<"$lat") ms ($(minmax <<<"$lat") ms); after the program started: median" \
    "$(field "$f" sound_ms | grep -v none | median) ms (the +rec row)"
done
if [ -s "$work/clicks" ]; then
  all=$(field "$work/clicks" click_sound_ms | tr ',' '\n')
  lat=$(grep -v 'none\|busy' <<<"$all" || true)
  summary="none heard"
  [ -n "$lat" ] && summary="median $(median <<<"$lat") ms ($(minmax <<<"$lat") ms)"
  # The release of the button as the X server hands it out to the first loud
  # chunk at the monitor.
  echo "$name, sound server: click to sound heard at the monitor after $(grep -c . <<<"$lat") of $clicks click(s)" \
    "($(grep -c none <<<"$all" || true) unheard, $(grep -c busy <<<"$all" || true) during the previous sound): $summary;" \
    "load average before the clicks: $click_load"
fi
echo "(own MB: anonymous memory, Anonymous: in /proc/PID/smaps_rollup, the memory no other process shares;"
echo " RSS MB: resident memory, which also counts the pages of shared libraries;"
echo " paint: first drawing into the window; last: the last drawing into it, the last repaint of its start; CPU ms@map: CPU time all threads had used when the window"
echo " was mapped, those that had ended by then included, which a busy machine disturbs far less than the wall time; idle ticks: the most in any run, 1 tick = 10 ms of CPU;"
echo " wake-ups: median context switches of all threads over the idle window; first sound: the first chunk"
echo " louder than the noise floor recorded from the null sink's monitor, parec with 10 ms latency;"
echo " +rec: the run with that recorder beside it, which keeps the server busy and so slows the start;"
echo " click to sound: from the release of the button, as the X server hands it out, to the first such chunk;"
echo " round by round: the median of the ratios of each round's run to the reference run of the same round, and their quartiles)"

if [ "$failed" -ne 0 ]; then
  echo "a window never mapped, or the click run failed" >&2
  exit 1
fi
