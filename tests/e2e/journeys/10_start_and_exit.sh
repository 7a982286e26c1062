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
menu f x
check "exit of an unchanged site ends the program without a question" app_wait_exit 20
journey_end
