# Text moved by dragging it in the code view comes back with one Undo.
preview=$PAGEWHIRL_HOME/PWtmp.html
crlf_lines 'alpha beta' 'gamma' | head -c -2 >"$E2E_TMP/typed.expected"

app_start
replace_page_text $'alpha beta\ngamma'
check "the page holds the typed text" within 30 preview_is "$E2E_TMP/typed.expected"

# The first line selected, then dragged to the end of the second (the
# text starts right of the line numbers, below the tab strip).
focus_main
keys ctrl+Home shift+End
xdotool mousemove --sync 685 164
xdotool mousedown 1
for x in 690 700 720 740 770; do
  xdotool mousemove --sync "$x" 177
  sleep 0.1
done
xdotool mouseup 1
rm -f "$preview"
click_code
printf '\r\ngammaalpha beta' >"$E2E_TMP/moved.expected"
check "the drag moved the line" within 30 preview_is "$E2E_TMP/moved.expected"

focus_main
keys ctrl+z
rm -f "$preview"
click_code
check "one Undo brings the text back" within 30 preview_is "$E2E_TMP/typed.expected"
menu f x
check "exit asks about the page; No answers" answer_message '^Pagewhirl$' alt+n
check "then the program ends" app_wait_exit 60
journey_end
