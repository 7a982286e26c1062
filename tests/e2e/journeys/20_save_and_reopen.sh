# Type a page into a new site, save the site and a second page through their
# dialogs, leave, start again with the site file and find the page as typed.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Shop.site
dir=$home/HTML/Shop
page1_text=$'<P>Fresh bread & "rolls"</P>\n<P>Open <B>daily</B></P>'
page2_text='<H1>About us</H1>'
crlf_lines '<P>Fresh bread & "rolls"</P>' '<P>Open <B>daily</B></P>' >"$E2E_TMP/index.expected"
crlf_lines '<H1>About us</H1>' >"$E2E_TMP/about.expected"

app_start
replace_page_text "$page1_text"
# "Save Site" of a site that has no name yet asks for its file first, then
# for the file of each changed page.
menu f v
check "untitled site asks for its file" answer_file_dialog '^Save a Web Site \.\.\.$' "$site"
check "then for the page's file, in the site's folder" \
  answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "index.html"
check "page file holds the typed text and one CR LF" within 30 same_bytes "$dir/index.html" "$E2E_TMP/index.expected"
check "site's private folder made" within 30 test -d "$dir/Private"
crlf_lines "$dir,$dir/Private/,$site,Shop" "$dir/index.html,index" >"$E2E_TMP/site1.expected"
check "site file lists the site and its page" within 30 same_bytes "$site" "$E2E_TMP/site1.expected"

# A second page, saved on its own.
menu f p
replace_page_text "$page2_text"
menu f s
check "Save Page asks for the new page's file" \
  answer_file_dialog '^Save a Web Page \[Page 2\] \.\.\.$' "about.html"
check "second page file written" within 30 same_bytes "$dir/about.html" "$E2E_TMP/about.expected"
crlf_lines "$dir,$dir/Private/,$site,Shop" "$dir/index.html,index" "$dir/about.html,about" >"$E2E_TMP/site2.expected"
check "site file lists both pages" within 30 same_bytes "$site" "$E2E_TMP/site2.expected"
menu f x
check "exit after saving asks nothing" app_wait_exit 60

# Again, with the site file on the command line: the first page holds the
# page file's bytes, which "Save Page As" writes out with one more CR LF.
app_start "$site"
cp "$dir/index.html" "$E2E_TMP/index.before"
menu f a
check "page tab captioned after its file" \
  answer_file_dialog '^Save a Web Page \[index\] \.\.\.$' "copy.html"
{ cat "$E2E_TMP/index.expected"; printf '\r\n'; } >"$E2E_TMP/copy.expected"
check "reopened page text is back byte for byte" within 30 same_bytes "$dir/copy.html" "$E2E_TMP/copy.expected"
check "opening left the page file as it was" same_bytes "$dir/index.html" "$E2E_TMP/index.before"
menu f x
check "exit ends the program" app_wait_exit 60
journey_end
