# A second start with a site file, while the program runs, opens the site in
# the running program and ends; --new-instance starts a program of its own.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Red.site
dir=$home/HTML/Red
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<HTML><BODY BGCOLOR="#FF0000">' '<P>Red</P>' '</BODY></HTML>' >"$dir/index.html"
crlf_lines "$dir,$dir/Private/,$site,Red" "$dir/index.html,index" >"$site"

# The viewer shows the red page.
red_viewer() { [ "$(colour_pixels "$1" "$VIEWER_AREA" '#FF0000')" -ge 100000 ]; }

app_start
screenshot "$E2E_TMP/before.png"
check "the untitled site's page is not red" not red_viewer "$E2E_TMP/before.png"
# Started from the site's folder with a relative name, as from a file manager.
(cd "$home/WebSites" && exec "$APP" Red.site) >>"$E2E_TMP/app.log" 2>&1 &
second=$!
check "the second start ends by itself" pid_exits "$second" 30
check "the running program opens the site" wait_screen 30 "$E2E_TMP/handed.png" red_viewer
check "still one main window" test "$(window_count '^Pagewhirl$')" -eq 1
check "the first program still runs" app_running

"$APP" --new-instance >>"$E2E_TMP/app.log" 2>&1 &
third=$!
check "--new-instance shows a main window of its own" wait_window_count '^Pagewhirl$' 2 60
kill "$third" 2>/dev/null
wait "$third" 2>/dev/null
journey_end
