# Start with no arguments, look around, leave with File > Exit.
app_start
check "main window titled Pagewhirl" wait_window "^Pagewhirl$" 5
viewer_empty() { not not_blank "$1" "$VIEWER_AREA"; }
check "code view shows the new page" wait_screen 20 "$E2E_TMP/start.png" code_drawn
check "viewer shows the new page" wait_screen 20 "$E2E_TMP/start.png" viewer_drawn
check "directories made beside the program" test -d "$PAGEWHIRL_HOME/WebSites" -a -d "$PAGEWHIRL_HOME/HTML"
# The Window menu lists the site windows afresh each time it opens.
menu w
keys Escape Escape
menu w
keys Escape Escape
check "Window menu opens twice" app_running
# The viewer can be closed like any child window (the Window menu lists it
# first); the next click in the code view writes the preview all the same.
menu w 1
menu f c Return
check "viewer closed: the left half is empty" wait_screen 20 "$E2E_TMP/no-viewer.png" viewer_empty
click_code
check "viewer closed, then a click in the code view" app_running
# A click changes nothing that a save would write: exit asks nothing.
menu f x
check "exit after a click alone asks nothing" app_wait_exit 60
journey_end
