# Close a changed site with File > Close (its access key shared with Close
# Page, so Return chooses the first) and answer the question with Cancel,
# then Yes; close a changed untitled site and answer No.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Shop.site
dir=$home/HTML/Shop
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<P>Before</P>' >"$dir/index.html"
crlf_lines "$dir,$dir/Private/,$site,Shop" "$dir/index.html,index" >"$site"
cp "$dir/index.html" "$E2E_TMP/index.before"
cp "$site" "$E2E_TMP/site.before"
crlf_lines '<P>After</P>' >"$E2E_TMP/index.after"

app_start "$site"
replace_page_text '<P>After</P>'
menu f c Return
check "closing a changed site asks; Cancel answers" answer_message '^Pagewhirl$' Escape
check "Cancel saved nothing" same_bytes "$dir/index.html" "$E2E_TMP/index.before"
menu f c Return
check "the site window stayed, still changed: it asks again; Yes answers" answer_message '^Pagewhirl$' alt+y
check "Yes saved the page" within 30 same_bytes "$dir/index.html" "$E2E_TMP/index.after"
check "Yes wrote the site file again" within 30 same_bytes "$site" "$E2E_TMP/site.before"

menu f x
check "exit asks nothing once the site is closed" app_wait_exit 60

# The untitled site of a fresh start, changed and closed without saving.
app_start
replace_page_text '<P>Never kept</P>'
# The recovery journal follows every edit by itself and is left out.
files_now() { find "$home" -path "$home/recovery" -prune -o -print | sort; }
files_now >"$E2E_TMP/files.before"
menu f c Return
check "closing a changed untitled site asks; No answers" answer_message '^Pagewhirl$' alt+n
files_now >"$E2E_TMP/files.after"
check "No wrote no file" same_bytes "$E2E_TMP/files.after" "$E2E_TMP/files.before"
menu f x
check "No closed the window: exit ends the program without a question" app_wait_exit 60
journey_end
