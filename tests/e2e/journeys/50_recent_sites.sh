# Save a site in each of two runs, start again and open the older one from the File
# menu's list of recent sites.
home=$PAGEWHIRL_HOME
app_start
replace_page_text '<P>Alpha</P>'
menu f v
answer_file_dialog '^Save a Web Site \.\.\.$' "$home/WebSites/Alpha.site"
answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "alpha.html"
menu f x
check "exit after saving the first site" app_wait_exit 60
app_start
replace_page_text '<P>Beta</P>'
menu f v
answer_file_dialog '^Save a Web Site \.\.\.$' "$home/WebSites/Beta.site"
answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "beta.html"
check "both sites saved" within 30 test -f "$home/HTML/Alpha/alpha.html" -a -f "$home/HTML/Beta/beta.html"
cp "$home/HTML/Beta/beta.html" "$E2E_TMP/beta.before"
menu f x
check "exit ends the program" app_wait_exit 60

# The list shows Beta then Alpha, between the separators above Exit; from the
# first entry Up wraps to Exit, and Up again gives the last entry: Alpha.
app_start
menu f Up Up Return
tile_windows
# The page shown now is Alpha's: a change to it saved with Ctrl+S lands in
# Alpha's page file and nowhere else.
replace_page_text '<P>Alpha again</P>'
focus_main
keys ctrl+s
crlf_lines '<P>Alpha again</P>' >"$E2E_TMP/alpha.expected"
check "recent entry opened the older site" within 30 same_bytes "$home/HTML/Alpha/alpha.html" "$E2E_TMP/alpha.expected"
check "the other site untouched" same_bytes "$home/HTML/Beta/beta.html" "$E2E_TMP/beta.before"
menu f x
check "exit ends the program without a question" app_wait_exit 60
journey_end
