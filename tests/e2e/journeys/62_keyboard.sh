# Keys alone, in the real window: Ctrl+PgDown and Ctrl+PgUp switch the pages,
# the special characters grid is worked with the arrow keys and Return, and
# the pages saved hold what the keys put in.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Keys.site
dir=$home/HTML/Keys
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<P>one</P>' >"$dir/one.html"
crlf_lines '<P>two</P>' >"$dir/two.html"
crlf_lines "$dir,$dir/Private/,$site,Keys" "$dir/one.html,one" "$dir/two.html,two" >"$site"

app_start "$site"
click_code
keys ctrl+Next ctrl+End
menu i s
check "the special characters dialog opens" wait_dialog '^Special Characters$'
characters=$DIALOG_WIN
# Row 0 column 9 holds the copyright sign.
keys Right Right Right Right Right Right Right Right Right Return
# Down to row 1 column 9, the superscript three; Space inserts as well.
keys Down space
focus_id "$characters"
keys Escape
check "Escape closes the special characters dialog" wait_closed "$characters"
focus_main
keys ctrl+Prior ctrl+End
type_text "X"
keys ctrl+Prior
type_text "Y"
# Save Site writes every page that changed.
menu f v
sleep 1
crlf_lines '<P>one</P>' 'X' >"$E2E_TMP/one.expected"
crlf_lines '<P>two</P>' '&copy;&sup3;Y' >"$E2E_TMP/two.expected"
check "page one got the typed text after Ctrl+PgUp" same_bytes "$dir/one.html" "$E2E_TMP/one.expected"
check "page two got both entities and, after going round, the typed text" \
  same_bytes "$dir/two.html" "$E2E_TMP/two.expected"
menu f x
check "exit ends the program" app_wait_exit 20
journey_end
