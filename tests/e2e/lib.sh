# Helpers for the end-to-end journeys: a private X display, the program
# started as a user would, keys and typing through xdotool, screenshots.
# shellcheck shell=bash

E2E_TMP=""
APP_PID=""
XVFB_PID=""
MAIN_WIN=""
DIALOG_WIN=""

# Where things land on the screen: without a window manager the main window
# fills the 1280x900 screen, the viewer tiled on the left half and the site
# window with its code view on the right half. Window > Tile Vertically puts
# the newest window in the rightmost column, which takes in CODE_X for up to
# five windows.
CODE_X=1120
CODE_Y=700
VIEWER_AREA="600x680+15+150"

e2e_setup() {
  E2E_TMP=$(mktemp -d /tmp/pagewhirl-e2e.XXXXXX)
  export PAGEWHIRL_HOME="$E2E_TMP/home"
  export XDG_CONFIG_HOME="$E2E_TMP/config"
  export XDG_DATA_HOME="$E2E_TMP/data"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$PAGEWHIRL_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
  fi
  export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
  # Xvfb picks a free display itself and writes its number to the file, so
  # runs side by side never share a display. It does not reset when its last
  # client goes: the program's start would otherwise meet a server in reset.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$E2E_TMP/display" ]; then
      export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
      xdotool getmouselocation >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

e2e_teardown() {
  app_kill
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_E2E:-}" ] || rm -rf "$E2E_TMP"
}

# app_start [args...]: starts the program and waits until its start-up is
# over: the main window shown, the splash gone and the code view drawn in
# its tiled place (a click before that may land elsewhere).
app_start() {
  "$APP" "$@" >>"$E2E_TMP/app.log" 2>&1 &
  APP_PID=$!
  wait_window "^Pagewhirl$" 60 || { echo "main window did not appear" >&2; display_state >&2; return 1; }
  find_main_window
  wait_gone "^About Pagewhirl" 60 || echo "  (the splash stayed)" >&2
  wait_screen 60 "$E2E_TMP/started.png" code_drawn || echo "  (the code view showed nothing)" >&2
  focus_main
}

# display_state: whether the journey's X server still runs, and its log.
display_state() {
  if kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "  (Xvfb on $DISPLAY still runs; its log:)"
  else
    echo "  (Xvfb on $DISPLAY has gone; its log:)"
  fi
  sed 's/^/  | /' "$E2E_TMP/xvfb.log"
}

# code_drawn FILE: the code view's part of the screenshot shows something.
code_drawn() { not_blank "$1" "600x400+650+160"; }

# viewer_drawn FILE: the viewer's part of the screenshot shows something.
viewer_drawn() { not_blank "$1" "$VIEWER_AREA"; }

app_kill() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
  fi
  APP_PID=""
  MAIN_WIN=""
}

# app_wait_exit SECONDS: true when the program ended by itself in time, with
# status 0 (a crash is no exit).
app_wait_exit() {
  local limit=${1:-60} rc
  [ -n "$APP_PID" ] || return 1
  for _ in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID" 2>/dev/null
      rc=$?
      APP_PID=""
      [ "$rc" -eq 0 ] || echo "  (program ended with status $rc)" >&2
      return "$rc"
    fi
    sleep 0.1
  done
  return 1
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# app_answers: the program still runs and handles input: its File menu opens
# (and is closed again). Keys sent before it have been handled by then.
app_answers() {
  app_running && menu f && keys Escape Escape && app_running
}

# wait_window NAME-REGEX [SECONDS]: waits until a visible window has that name.
wait_window() {
  local name=$1 limit=${2:-20}
  for _ in $(seq 1 $((limit * 10))); do
    if xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_gone NAME-REGEX [SECONDS]: waits until no visible window has that name.
wait_gone() {
  local name=$1 limit=${2:-20}
  for _ in $(seq 1 $((limit * 10))); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# focus_window NAME-REGEX: gives the keyboard focus to that window.
focus_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
  [ -n "$id" ] || return 1
  focus_id "$id"
}

# focus_id WINDOW-ID: gives that window the keyboard focus and waits until
# the display reports it there.
focus_id() {
  local _
  for _ in $(seq 1 100); do
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "  (window $1 did not take the focus)" >&2
  return 1
}

# With no window manager nobody hands the focus back when a dialog closes,
# so every step that works the main window gives it the focus first.
focus_main() {
  [ -n "$MAIN_WIN" ] && window_visible "$MAIN_WIN" || find_main_window
  [ -n "$MAIN_WIN" ] && focus_id "$MAIN_WIN"
}

# find_main_window: MAIN_WIN is the shown main window's id. The window can be
# hidden for a moment during the start (and come back under another id), so
# it is looked for until it shows.
find_main_window() {
  local _
  for _ in $(seq 1 200); do
    MAIN_WIN=$(xdotool search --onlyvisible --name "^Pagewhirl$" 2>/dev/null | sort -n | head -n 1)
    [ -n "$MAIN_WIN" ] && return 0
    sleep 0.1
  done
  echo "  (no main window shown)" >&2
  return 1
}

# refocus_main: the focus to the root window and back. A focus-in that came
# while a closing dialog was still modal is passed on to that dialog, and the
# program leaves the main window inactive although the display's focus is on
# it; only a new focus-in makes it active again.
refocus_main() {
  local root
  root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ {print $4}')
  [ -n "$root" ] && xdotool windowfocus "$root" 2>/dev/null
  sleep 0.2
  focus_main
}

window_visible() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"
}

# find_dialog NAME-REGEX: the newest visible window of that name other than
# the main window (a message box carries the main window's caption). Open
# menus are not found by name.
find_dialog() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${MAIN_WIN:-none}" | sort -n | tail -n 1
}

# wait_dialog NAME-REGEX [SECONDS]: waits for such a window, keeps its id in
# DIALOG_WIN and gives it the focus.
wait_dialog() {
  local name=$1 limit=${2:-20} id
  for _ in $(seq 1 $((limit * 10))); do
    id=$(find_dialog "$name")
    if [ -n "$id" ]; then
      DIALOG_WIN=$id
      focus_id "$id"
      return
    fi
    sleep 0.1
  done
  DIALOG_WIN=""
  return 1
}

# wait_closed [WINDOW-ID] [SECONDS]: waits until that window (by default the
# last dialog found) is no longer shown.
wait_closed() {
  local id=${1:-$DIALOG_WIN} limit=${2:-20}
  [ -n "$id" ] || return 1
  for _ in $(seq 1 $((limit * 10))); do
    window_visible "$id" || return 0
    sleep 0.1
  done
  return 1
}

# shown_windows: every window shown on the display, one id a line.
shown_windows() {
  xdotool search --onlyvisible --classname '.' 2>/dev/null | sort
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.25
  done
}

# type_text TEXT: types the text; each line break is a press of Return.
type_text() {
  local first=1 line
  while IFS= read -r line || [ -n "$line" ]; do
    [ "$first" -eq 1 ] || keys Return
    first=0
    [ -n "$line" ] && xdotool type --delay 30 --clearmodifiers "$line"
  done <<<"$1"
  sleep 0.3
}

# click_code: a click (press and release) in the code view of the active
# site window, below its text.
click_code() {
  focus_main
  xdotool mousemove --sync "$CODE_X" "$CODE_Y" click 1
}

# tile_windows: Window > Tile Vertically, after which the newest site window
# is the one click_code reaches (the program tiles while it handles the key,
# before it sees the click that follows).
tile_windows() {
  menu w v
}

# replace_page_text TEXT: the whole page text typed anew in the code view,
# then the mouse released there so that the page takes it.
replace_page_text() {
  click_code
  keys ctrl+a
  type_text "$1"
  click_code
}

# menu LETTER... : opens a menu of the main window with Alt+LETTER, then
# presses the entries' mnemonic letters (or keys such as Up and Return).
# Keys go in only once the menu shows (a new window on the display), or they
# would land in the code view.
menu() {
  local first=$1 try k before
  shift
  for try in 1 2 3; do
    focus_main
    before=$(shown_windows)
    xdotool key --clearmodifiers "alt+$first"
    # A busy program may take seconds to show it; an Escape sent meanwhile
    # would close the menu that the next Alt+letter opens.
    for _ in $(seq 1 100); do
      sleep 0.1
      [ -n "$(comm -13 <(echo "$before") <(shown_windows))" ] && break 2
    done
    # Leave the menu bar's keyboard mode before trying again.
    xdotool key Escape
    if [ "$try" -eq 3 ]; then
      echo "  (menu $first did not open; focus on $(xdotool getwindowfocus 2>/dev/null), main window $MAIN_WIN," \
        "shown: $(for w in $(shown_windows); do printf '%s "%s" ' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"; done))" >&2
      return 1
    fi
    refocus_main
  done
  [ "$try" -gt 1 ] && echo "  (menu $first opened on try $try)" >&2
  sleep 0.2
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.4
  done
}

# answer_file_dialog TITLE-REGEX PATH: waits for Qt's own file dialog of that
# title, types a path (or a name in its folder) and accepts it.
answer_file_dialog() {
  wait_dialog "$1" 20 || { echo "  (no dialog \"$1\")" >&2; return 1; }
  keys ctrl+a
  type_text "$2"
  keys Return
  wait_closed "$DIALOG_WIN" 20
}

# answer_message NAME-REGEX KEY: waits for a message box and presses a key
# (alt+y, alt+n, Escape...) in it.
answer_message() {
  wait_dialog "$1" 20 || { echo "  (no message box \"$1\")" >&2; return 1; }
  keys "$2"
  wait_closed "$DIALOG_WIN" 20
}

screenshot() {
  import -window root "$1" 2>/dev/null
}

# not_blank FILE [GEOMETRY]: the picture (or the part given as WxH+X+Y) holds
# more than one colour.
not_blank() {
  local file=$1 part=${2:-}
  local colours
  if [ -n "$part" ]; then
    colours=$(convert "$file" -crop "$part" +repage -format %k info: 2>/dev/null)
  else
    colours=$(convert "$file" -format %k info: 2>/dev/null)
  fi
  [ "${colours:-0}" -gt 1 ]
}

# not COMMAND...: the command fails.
not() { ! "$@"; }

# within SECONDS COMMAND...: the command succeeds within that time, tried
# again every fifth of a second (the program writes files and draws after
# the step that asked for it has returned). Only the last try speaks.
within() {
  local limit=$1 _
  shift
  for _ in $(seq 1 $((limit * 5))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  "$@"
}

# file_appears PATH [SECONDS]: waits until the file exists.
file_appears() { within "${2:-30}" test -e "$1"; }

# differ FILE1 FILE2 [GEOMETRY]: the two pictures (or the same part of both)
# are not the same pixel for pixel.
differ() {
  local a=$1 b=$2 part=${3:-} pixels
  if [ -n "$part" ]; then
    convert "$a" -crop "$part" +repage "$E2E_TMP/differ-a.png" || return 1
    convert "$b" -crop "$part" +repage "$E2E_TMP/differ-b.png" || return 1
    a=$E2E_TMP/differ-a.png
    b=$E2E_TMP/differ-b.png
  fi
  pixels=$(compare -metric AE "$a" "$b" null: 2>&1)
  pixels=${pixels%% *}
  [[ $pixels =~ ^[0-9] ]] && [ "$pixels" != "0" ]
}

# colour_pixels FILE GEOMETRY COLOUR: how many pixels of that part of the
# picture have exactly that colour.
colour_pixels() {
  convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

# wait_screen SECONDS FILE COMMAND...: takes screenshots into FILE until the
# command (given the file as its last argument) succeeds.
wait_screen() {
  local limit=$1 file=$2
  shift 2
  for _ in $(seq 1 "$limit"); do
    screenshot "$file"
    "$@" "$file" && return 0
    sleep 1
  done
  return 1
}

# tabs N: presses Tab N times.
tabs() {
  local i
  for i in $(seq 1 "$1"); do
    keys Tab
  done
}

# crlf_lines LINE...: the lines, each followed by CR LF.
crlf_lines() {
  printf '%s\r\n' "$@"
}

# same_bytes FILE EXPECTED-FILE: byte for byte the same; shows the first
# difference when not.
same_bytes() {
  if cmp "$1" "$2"; then
    return 0
  fi
  [ -f "$1" ] && od -c "$1" | head -n 20 >&2
  return 1
}

PASSED=0
FAILED=0

# preview_is EXPECTED-FILE: the preview file holds that text (after the byte
# order mark that may tell the viewer the page's encoding).
preview_is() {
  local preview=$PAGEWHIRL_HOME/PWtmp.html
  [ -f "$preview" ] || return 1
  if [ "$(head -c 3 "$preview" | od -An -tx1 | tr -d ' ')" = "efbbbf" ]; then
    tail -c +4 "$preview" >"$E2E_TMP/page.now"
  else
    cp "$preview" "$E2E_TMP/page.now"
  fi
  same_bytes "$E2E_TMP/page.now" "$1"
}

check() {
  local what=$1
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
    echo "  ok: $what"
  else
    FAILED=$((FAILED + 1))
    echo "  FAILED: $what"
  fi
}

# journey_end: records this journey's counts and stops its program.
journey_end() {
  echo "$PASSED $FAILED" >"$E2E_TMP/result"
  app_kill
}

# pid_exits PID [SECONDS]: true when that process (started by the journey)
# ended by itself in time, with status 0.
pid_exits() {
  local pid=$1 limit=${2:-20} rc
  for _ in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null
      rc=$?
      [ "$rc" -eq 0 ] || echo "  (process ended with status $rc)" >&2
      return "$rc"
    fi
    sleep 0.1
  done
  return 1
}

# window_count NAME-REGEX: how many visible windows have that name.
window_count() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# wait_window_count NAME-REGEX COUNT [SECONDS]: waits until that many
# visible windows have that name.
wait_window_count() {
  local name=$1 count=$2 limit=${3:-20}
  for _ in $(seq 1 $((limit * 10))); do
    [ "$(window_count "$name")" -eq "$count" ] && return 0
    sleep 0.1
  done
  return 1
}

# start_window_manager: runs openbox on the journey's display and waits
# until it manages the screen (a busy machine may keep it a while); its pid
# is in WM_PID. If it never does, its log shows why.
WM_PID=""
start_window_manager() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 </dev/null &
  WM_PID=$!
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "  (the window manager did not take the screen; its log:)" >&2
  sed 's/^/  | /' "$E2E_TMP/openbox.log" >&2
  return 1
}

stop_window_manager() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  WM_PID=""
}
