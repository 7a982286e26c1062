# Start with no arguments, type into "Page 1", leave with File > Exit.
app_start
check "main window titled Pagewhirl" wait_window "^Pagewhirl$" 5
focus_window "^Pagewhirl$"
type_text "<P>Typed by hand</P>"
screenshot "$E2E_TMP/start.png"
check "screen shows the program" not_blank "$E2E_TMP/start.png" "600x400+640+200"
check "directories made beside the program" test -d "$PAGEWHIRL_HOME/WebSites" -a -d "$PAGEWHIRL_HOME/HTML"
menu f x
check "exit ends the program" app_wait_exit 20
journey_end
