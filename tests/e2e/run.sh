#!/usr/bin/env bash
# End-to-end journeys: the built program in a real X window, worked with
# keys and typing as a user would, then the files, captions and screen checked.
set -u
here=$(cd "$(dirname "$0")" && pwd)
APP=$(readlink -f "${1:-$here/../../build/pagewhirl}")
export APP
cd "$here"
if [ ! -x "$APP" ]; then
  echo "e2e: no program at $APP"
  echo "e2e: 0 passed, 1 failed"
  exit 1
fi
# shellcheck source=lib.sh
. ./lib.sh

total_passed=0
total_failed=0
# E2E_ONLY=20 runs only the journeys whose names start with that.
for journey in journeys/"${E2E_ONLY:-}"*.sh; do
  echo "journey: $(basename "$journey" .sh)"
  e2e_setup || { total_failed=$((total_failed + 1)); continue; }
  PASSED=0
  FAILED=0
  # shellcheck source=/dev/null
  ( . "$journey" ) && rc=0 || rc=$?
  if [ -f "$E2E_TMP/result" ]; then
    read -r p f <"$E2E_TMP/result"
  else
    p=0
    f=1
  fi
  [ "$rc" -ne 0 ] && [ "$f" -eq 0 ] && f=1
  total_passed=$((total_passed + p))
  total_failed=$((total_failed + f))
  if [ "$f" -ne 0 ] && [ -f "$E2E_TMP/app.log" ]; then
    echo "  --- program output ---"
    tail -n 20 "$E2E_TMP/app.log"
  fi
  e2e_teardown
done
echo "e2e: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
