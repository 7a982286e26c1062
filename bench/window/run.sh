#!/usr/bin/env bash
# The editor measured in real windows: each step on a private Xvfb display,
# keys sent with XTest, the first damage of the screen timestamped, CPU and
# memory of the program and its engine processes read from /proc.
#   bench/window/run.sh [BUILD_DIR]
# prints BENCH lines for Pagewhirl and PEER lines for the peer editors found
# on PATH (mousepad, geany), measured in the same run the same way.
# WINDOW_RUNS (default 3) runs of WINDOW_KEYS (default 12) keys per page; an
# opening not settled after WINDOW_OPEN_MAX_MS (default 60000) is not counted.
# WINDOW_OPEN_ONLY=1 times only the openings of the 20 MB page.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../../build}")
APP=$build/pagewhirl
PROBE=$build/bench/winprobe
BENCH=$build/bench/pagewhirl_bench
RUNS=${WINDOW_RUNS:-3}
KEYS=${WINDOW_KEYS:-12}
for f in "$APP" "$PROBE" "$BENCH"; do
  [ -x "$f" ] || { echo "window bench: no $f" >&2; exit 1; }
done
TMP=$(mktemp -d /tmp/pagewhirl-window.XXXXXX)
XVFB_PID=""
EDITOR_PID=""
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
trap 'stop_editor; stop_display; rm -rf "$TMP"' EXIT

QT_QPA_PLATFORM=offscreen "$BENCH" --window-pages "$TMP/pages" || { echo "window bench: pages not written" >&2; exit 1; }
page_of() { echo "$TMP/pages/HTML/$1/page1.html"; }
site_of() { echo "$TMP/pages/WebSites/$1.site"; }

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$TMP/display" ]; then
      export DISPLAY=":$(head -n 1 "$TMP/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  echo "window bench: Xvfb did not start" >&2
  return 1
}

stop_display() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  rm -f "$TMP/display"
}

# Each start has fresh settings: no recent sites, no sessions, no recovery.
fresh_home() {
  rm -rf "$TMP/home"
  mkdir -p "$TMP/home/pw" "$TMP/home/config" "$TMP/home/data" "$TMP/home/runtime" "$TMP/home/geany"
  chmod 700 "$TMP/home/runtime"
  export HOME="$TMP/home" PAGEWHIRL_HOME="$TMP/home/pw" XDG_CONFIG_HOME="$TMP/home/config"
  export XDG_DATA_HOME="$TMP/home/data" XDG_RUNTIME_DIR="$TMP/home/runtime"
}

# command_for EDITOR NAME: the command line that opens the page NAME (none:
# the editor with nothing open).
command_for() {
  local editor=$1 name=$2
  case $editor in
    pagewhirl) if [ "$name" = none ]; then echo "$APP"; else echo "$APP $(site_of "$name")"; fi ;;
    mousepad) if [ "$name" = none ]; then echo "mousepad"; else echo "mousepad $(page_of "$name")"; fi ;;
    geany) if [ "$name" = none ]; then echo "geany -i -c $TMP/home/geany"; else echo "geany -i -c $TMP/home/geany $(page_of "$name")"; fi ;;
  esac
}

# Where the page's text shows once an editor has opened it, read off
# screenshots of each on this display (no window manager: a window at the top
# left, at the size it chooses with fresh settings): Pagewhirl's code view
# right of the preview; mousepad's 640x480 window, its text below the menus
# from y 52; geany's 900x600 window, its text right of the symbols and the
# line numbers from x 235, below the tabs from y 122 (the caret's line left
# out, highlighted in a colour of its own).
text_area() {
  case $1 in
    pagewhirl) echo "700 160 500 300" ;;
    mousepad) echo "10 60 400 200" ;;
    geany) echo "240 140 400 200" ;;
  esac
}

# open_editor EDITOR NAME: starts it and waits until the screen settles;
# prints the time that took.
open_editor() {
  fresh_home
  # shellcheck disable=SC2046
  local text=""
  # The one-line page shows a single line: too little dark for the test.
  [ "$2" = none ] || [ "$2" = OneLine1mb ] || text=$(text_area "$1")
  "$PROBE" open 1500 "${WINDOW_OPEN_MAX_MS:-60000}" "$TMP/pid" "$TMP/app.log" $text -- $(command_for "$1" "$2") 2>>"$TMP/probe.log" |
    awk '/^open_ms/ {print $2}'
  EDITOR_PID=$(cat "$TMP/pid" 2>/dev/null)
}

stop_editor() {
  if [ -n "$EDITOR_PID" ]; then
    kill -- "-$EDITOR_PID" 2>/dev/null || kill "$EDITOR_PID" 2>/dev/null
    sleep 0.5
    kill -9 -- "-$EDITOR_PID" 2>/dev/null
  fi
  EDITOR_PID=""
}

# Where a click puts the caret in the editor's text: Pagewhirl's code view
# fills the right half of its window (only its damage counts: the preview
# beside it may still be drawing a big page); a peer's text is in the middle
# of its largest window, right of a side panel.
click_point() {
  if [ "$1" = pagewhirl ]; then
    echo "1120 700 644 121 636 760"
    return
  fi
  local best=0 point="300 300"
  for w in $(xdotool search --onlyvisible --pid "$EDITOR_PID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    # shellcheck disable=SC2153
    if [ $((WIDTH * HEIGHT)) -gt "$best" ]; then
      best=$((WIDTH * HEIGHT))
      point="$((X + WIDTH * 2 / 3)) $((Y + HEIGHT / 2))"
    fi
  done
  echo "$point"
}

type_keys() {
  # shellcheck disable=SC2046
  "$PROBE" keys "$KEYS" $(click_point "$1") 2>>"$TMP/probe.log" | awk '/^key_ms/ {print $2}'
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }

measure() {
  local editor=$1 out=$TMP/$1
  mkdir -p "$out"
  for _ in $(seq 1 "$RUNS"); do
    start_display || return 1
    open_editor "$editor" Big20mb >>"$out/open_20mb"
    if [ -n "${WINDOW_OPEN_ONLY:-}" ]; then
      stop_editor
      stop_display
      continue
    fi
    type_keys "$editor" >>"$out/key_20mb"
    sleep 5
    "$PROBE" cpu 10 "$EDITOR_PID" | awk '{print $2}' >>"$out/idle_20mb"
    "$PROBE" pss "$EDITOR_PID" 2>>"$TMP/probe.log" | awk '{print $2}' >>"$out/pss_20mb"
    stop_editor
    for page in Lines1mb OneLine1mb; do
      open_editor "$editor" "$page" >/dev/null
      type_keys "$editor" >>"$out/key_$page"
      stop_editor
    done
    open_editor "$editor" none >/dev/null
    "$PROBE" cpu 10 "$EDITOR_PID" | awk '{print $2}' >>"$out/idle"
    stop_editor
    stop_display
  done
}

report() {
  local editor=$1 prefix=$2 out=$TMP/$1
  if [ -z "${WINDOW_OPEN_ONLY:-}" ]; then
    report_typing "$@"
  fi
  printf '%s window_open_20mb_ms %s ms\n' "$prefix" "$(median <"$out/open_20mb")"
  local settled
  settled=$(wc -l <"$out/open_20mb")
  [ "$settled" -lt "$RUNS" ] &&
    echo "# $editor: $((RUNS - settled)) of $RUNS openings of the 20 MB page had not settled after ${WINDOW_OPEN_MAX_MS:-60000} ms"
  return 0
}

report_typing() {
  local prefix=$2 out=$TMP/$1
  printf '%s window_key_1mb_ms %s ms\n' "$prefix" "$(median <"$out/key_Lines1mb")"
  printf '%s window_key_20mb_ms %s ms\n' "$prefix" "$(median <"$out/key_20mb")"
  printf '%s window_key_one_line_1mb_ms %s ms\n' "$prefix" "$(median <"$out/key_OneLine1mb")"
  printf '%s window_idle_cpu_pct %s %%\n' "$prefix" "$(median <"$out/idle")"
  printf '%s window_idle_cpu_20mb_pct %s %%\n' "$prefix" "$(median <"$out/idle_20mb")"
  printf '%s window_pss_20mb_mb %s MB\n' "$prefix" "$(median <"$out/pss_20mb")"
}

editors=${WINDOW_EDITORS:-pagewhirl mousepad geany}
for editor in $editors; do
  [ "$editor" = pagewhirl ] || command -v "$editor" >/dev/null || continue
  measure "$editor"
done
for editor in $editors; do
  [ -d "$TMP/$editor" ] || continue
  if [ "$editor" = pagewhirl ]; then report pagewhirl BENCH; else report "$editor" "PEER $editor"; fi
done
if [ -s "$TMP/probe.log" ]; then
  echo "# probe messages:"
  sed 's/^/#   /' "$TMP/probe.log"
fi
