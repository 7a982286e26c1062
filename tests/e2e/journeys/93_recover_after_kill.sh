# Type into a saved site's page and into an untitled page, kill the program
# with SIGKILL, start it again and recover both: the texts come back byte for
# byte, and no page file is written until the user saves.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Shop.site
dir=$home/HTML/Shop
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<P>Before</P>' >"$dir/index.html"
crlf_lines "$dir,$dir/Private/,$site,Shop" "$dir/index.html,index" >"$site"
cp "$dir/index.html" "$E2E_TMP/index.before"
cp "$site" "$E2E_TMP/site.before"
crlf_lines '<P>Shop "work" & more</P>' '<P>second line</P>' >"$E2E_TMP/index.expected"
crlf_lines '<P>Untitled work</P>' '<H1>kept</H1>' >"$E2E_TMP/rescued.expected"

# journal_entries: how many entries the journals hold now.
journal_entries() {
  find "$home/recovery" -name '*.journal' -type f 2>/dev/null | wc -l
}

# wait_entries N: waits until the journals hold N entries.
wait_entries() {
  for _ in $(seq 1 100); do
    [ "$(journal_entries)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

app_start "$site"
replace_page_text $'<P>Shop "work" & more</P>\n<P>second line</P>'
menu f n
tile_windows
replace_page_text $'<P>Untitled work</P>\n<H1>kept</H1>'
check "both pages are journaled within seconds" wait_entries 2

kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""
check "the kill left the page file as it was" same_bytes "$dir/index.html" "$E2E_TMP/index.before"
check "the kill left the site file as it was" same_bytes "$site" "$E2E_TMP/site.before"

app_start
check "the next start offers the unsaved work" wait_dialog '^Recover unsaved work$' 20
screenshot "$E2E_TMP/recover.png"
check "the recovery window shows its list" not_blank "$E2E_TMP/recover.png"
keys alt+r
check "Recover closes the window" wait_closed "$DIALOG_WIN" 20
check "recovering wrote nothing to the page file" same_bytes "$dir/index.html" "$E2E_TMP/index.before"
check "recovering wrote nothing to the site file" same_bytes "$site" "$E2E_TMP/site.before"
check "the old entries gave way to this program's own" wait_entries 2

# The saved site opened last and is the active window: Save Site writes its page.
tile_windows
menu f v
check "the saved site's page comes back byte for byte" same_bytes "$dir/index.html" "$E2E_TMP/index.expected"
check "the site file is written as before" same_bytes "$site" "$E2E_TMP/site.before"

# The untitled page went into the untitled site of the start, the middle
# column once tiled.
focus_main
xdotool mousemove 640 "$CODE_Y" click 1
sleep 0.5
menu f v
check "the untitled site asks for its file" answer_file_dialog '^Save a Web Site \.\.\.$' "$home/WebSites/Rescued.site"
check "then for its page's file" answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "rescued.html"
check "the untitled page comes back byte for byte" same_bytes "$home/HTML/Rescued/rescued.html" "$E2E_TMP/rescued.expected"
check "saved pages leave no entries" wait_entries 0

menu f x
check "with everything saved, exit asks nothing" app_wait_exit 20
check "a program that ends leaves no journal behind" \
  test -z "$(find "$home/recovery" -mindepth 1 2>/dev/null)"
journey_end
