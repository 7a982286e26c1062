# Helpers for the end-to-end journeys: a private X display, the program
# started as a user would, keys and typing through xdotool, screenshots.
# shellcheck shell=bash

E2E_TMP=""
APP_PID=""
XVFB_PID=""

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
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      DISPLAY_NUM=$n
      break
    fi
  done
  Xvfb ":$DISPLAY_NUM" -screen 0 1280x900x24 -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$DISPLAY_NUM"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    xdotool getmouselocation >/dev/null 2>&1 && return 0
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

# app_start [args...]: starts the program and waits for its main window.
app_start() {
  "$APP" "$@" >>"$E2E_TMP/app.log" 2>&1 &
  APP_PID=$!
  wait_window "^Pagewhirl$" 60 || { echo "main window did not appear" >&2; return 1; }
  sleep 1.5
}

app_kill() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
  fi
  APP_PID=""
}

# app_wait_exit SECONDS: true when the program ended by itself in time.
app_wait_exit() {
  local limit=${1:-20}
  [ -n "$APP_PID" ] || return 1
  for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID" 2>/dev/null; APP_PID=""; return 0; }
    sleep 0.1
  done
  return 1
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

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

# focus_window NAME-REGEX: gives the keyboard focus to that window.
focus_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1)
  [ -n "$id" ] || return 1
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.3
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.25
  done
}

type_text() {
  xdotool type --delay 30 --clearmodifiers "$1"
  sleep 0.3
}

# menu LETTER... : opens a menu with Alt+LETTER, then presses the entries'
# mnemonic letters.
menu() {
  local first=$1
  shift
  xdotool key --clearmodifiers "alt+$first"
  sleep 0.5
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.4
  done
}

# answer_file_dialog PATH: types a path into Qt's own file dialog and accepts.
answer_file_dialog() {
  sleep 0.8
  xdotool key --clearmodifiers ctrl+a
  type_text "$1"
  keys Return
  sleep 0.8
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

PASSED=0
FAILED=0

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
