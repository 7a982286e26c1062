# Type into an untitled page, kill the program with SIGKILL, start it again
# and discard the offered work: it is gone and never offered again.
home=$PAGEWHIRL_HOME

journal_entries() {
  find "$home/recovery" -name '*.journal' -type f 2>/dev/null | wc -l
}

wait_entries() {
  for _ in $(seq 1 100); do
    [ "$(journal_entries)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

app_start
replace_page_text '<P>Thrown away</P>'
check "the page is journaled" wait_entries 1
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""

app_start
check "the next start offers the unsaved work" wait_dialog '^Recover unsaved work$' 20
keys alt+d
check "Discard closes the window" wait_closed "$DIALOG_WIN" 20
check "Discard removed the entry" wait_entries 0
menu f x
check "nothing was recovered: exit asks nothing" app_wait_exit 20

app_start
check "a third start offers nothing" not wait_dialog '^Recover unsaved work$' 4
menu f x
check "exit ends the program" app_wait_exit 20
journey_end
