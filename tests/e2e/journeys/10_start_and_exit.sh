# Start with no arguments, look around, leave with File > Exit.
app_start
check "main window titled Pagewhirl" wait_window "^Pagewhirl$" 5
screenshot "$E2E_TMP/start.png"
check "code view shows the new page" not_blank "$E2E_TMP/start.png" "600x400+650+140"
check "viewer shows the new page" not_blank "$E2E_TMP/start.png" "$VIEWER_AREA"
check "directories made beside the program" test -d "$PAGEWHIRL_HOME/WebSites" -a -d "$PAGEWHIRL_HOME/HTML"
# The Window menu lists the site windows afresh each time it opens.
menu w
keys Escape Escape
menu w
keys Escape Escape
check "Window menu opens twice" app_running
# The viewer can be closed like any child window; the next click in the code
# view writes the preview for it all the same.
focus_main
xdotool mousemove 320 90 click 1
sleep 0.5
menu f c
click_code
check "viewer closed, then a click in the code view" app_running
# A click in the code view counts as a change of the page.
menu f x
check "exit asks about the clicked page; No answers" answer_message '^Pagewhirl$' alt+n
check "then the program ends" app_wait_exit 20
journey_end
