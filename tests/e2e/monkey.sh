#!/usr/bin/env bash
# A monkey run: the program under Xvfb fed random menu shortcuts, typing,
# Escape, Return, clicks and pastes for a while, restarted whenever it ends.
# Not one of the journeys; meant for a sanitizer build:
#
#   cmake -S . -B build-san -G Ninja -DPAGEWHIRL_SANITIZE=ON
#   cmake --build build-san --target pagewhirl
#   bash tests/e2e/monkey.sh build-san/pagewhirl [SECONDS] [SEED]
#
# Everything the program writes stays in a temporary folder (HOME,
# PAGEWHIRL_HOME and the XDG folders). Each run of the program leaves its
# output in that folder as run-N.log; a run that ended by a crash or a
# sanitizer report is named at the end, with the actions that led to it
# (actions.log). Exit status 1 when any run was such a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
APP=$(readlink -f "${1:-$here/../../build-san/pagewhirl}")
seconds=${2:-180}
seed=${3:-$$}
export APP
# shellcheck source=lib.sh
. "$here/lib.sh"

e2e_setup || exit 1
export HOME="$E2E_TMP/user"
mkdir -p "$HOME"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0:new_delete_type_mismatch=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
RANDOM=$seed
echo "monkey: seed $seed, ${seconds}s, files in $E2E_TMP"

shortcuts=(ctrl+n ctrl+o ctrl+p ctrl+s ctrl+i ctrl+t ctrl+b ctrl+c ctrl+d ctrl+e ctrl+f ctrl+g
           ctrl+h ctrl+j ctrl+k ctrl+l ctrl+m ctrl+r ctrl+v ctrl+x ctrl+y ctrl+z F1 F5
           shift+Insert shift+Delete ctrl+a alt+f alt+e alt+v alt+i alt+s alt+w alt+h
           Tab shift+Tab Down Up Left Right Home End BackSpace Delete)
# Typed text keeps to characters that cannot make a path leave the folder.
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F 0 1 2 3 4 5 6 7 8 9)

run=0
failures=()
start_run() {
  run=$((run + 1))
  "$APP" >"$E2E_TMP/run-$run.log" 2>&1 &
  APP_PID=$!
  wait_window "^Pagewhirl$" 60 || return 1
  MAIN_WIN=$(xdotool search --onlyvisible --name "^Pagewhirl$" 2>/dev/null | head -n 1)
  sleep 1.5
  echo "== run $run" >>"$E2E_TMP/actions.log"
  # Unless MONKEY_EMPTY_CLIPBOARD is set, the page's text goes on both X
  # clipboards first, so that pastes paste something.
  if [ -z "${MONKEY_EMPTY_CLIPBOARD:-}" ]; then
    xdotool mousemove "$CODE_X" "$CODE_Y" click 1 2>/dev/null
    xdotool key --clearmodifiers ctrl+a ctrl+c End 2>/dev/null
  fi
}

# The run that just ended: a failure when it was killed by a signal or the
# sanitizers spoke.
end_run() {
  local rc=0
  wait "$APP_PID" 2>/dev/null || rc=$?
  # The end of the run, by our own signal, is no failure.
  [ "${1:-}" = stopped ] && [ "$rc" -eq 143 ] && rc=0
  if [ "$rc" -ge 128 ] || grep -qE 'runtime error|ERROR: AddressSanitizer|SUMMARY: ' "$E2E_TMP/run-$run.log"; then
    failures+=("run $run (status $rc)")
    echo "monkey: run $run ended with status $rc:"
    grep -m 3 -E 'runtime error|ERROR: AddressSanitizer|SUMMARY: ' "$E2E_TMP/run-$run.log"
    grep -m 8 -E '^ *#[0-9]+ ' "$E2E_TMP/run-$run.log"
  fi
  APP_PID=""
}

act() {
  local r=$((RANDOM % 100)) text="" n
  if [ "$r" -lt 40 ]; then
    n=${shortcuts[RANDOM % ${#shortcuts[@]}]}
    echo "key $n" >>"$E2E_TMP/actions.log"
    xdotool key --clearmodifiers "$n" 2>/dev/null
  elif [ "$r" -lt 60 ]; then
    for _ in $(seq 1 $((RANDOM % 12 + 1))); do
      text+=${letters[RANDOM % ${#letters[@]}]}
    done
    echo "type $text" >>"$E2E_TMP/actions.log"
    xdotool type --delay 5 "$text" 2>/dev/null
  elif [ "$r" -lt 72 ]; then
    echo "key Escape" >>"$E2E_TMP/actions.log"
    xdotool key Escape 2>/dev/null
  elif [ "$r" -lt 80 ]; then
    echo "key Return" >>"$E2E_TMP/actions.log"
    xdotool key Return 2>/dev/null
  elif [ "$r" -lt 90 ]; then
    echo "paste" >>"$E2E_TMP/actions.log"
    xdotool key --clearmodifiers ctrl+v 2>/dev/null
  elif [ "$r" -lt 95 ]; then
    echo "click code view" >>"$E2E_TMP/actions.log"
    xdotool mousemove "$CODE_X" "$CODE_Y" click 1 2>/dev/null
  else
    echo "middle click" >>"$E2E_TMP/actions.log"
    xdotool mousemove "$CODE_X" "$CODE_Y" click 2 2>/dev/null
  fi
}

deadline=$(( $(date +%s) + seconds ))
actions=0
start_run || { echo "monkey: the program did not start"; e2e_teardown; exit 1; }
while [ "$(date +%s)" -lt "$deadline" ]; do
  if ! app_running; then
    end_run
    start_run || break
  fi
  act
  actions=$((actions + 1))
  sleep 0.05
done
if app_running; then
  kill "$APP_PID" 2>/dev/null
  end_run stopped
fi
echo "monkey: $actions actions in $run runs, ${#failures[@]} failed"
for f in "${failures[@]}"; do echo "  failed: $f"; done
[ -n "${KEEP_E2E:-}" ] || [ ${#failures[@]} -gt 0 ] && KEEP_E2E=1
e2e_teardown
[ ${#failures[@]} -eq 0 ]
