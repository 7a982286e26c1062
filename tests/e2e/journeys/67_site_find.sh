# Find and replace across a site, by keyboard in the real window: "Current
# Site" Find All lists the matches of every page, a double-click on a row of
# a page not shown shows it, Replace All changes every page, and Ctrl+Z on
# the page shown brings back its text alone.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Finds.site
dir=$home/HTML/Finds
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<P>apple one</P>' >"$dir/one.html"
crlf_lines '<P>pear two</P>' >"$dir/two.html"
crlf_lines '<P>apple three</P>' >"$dir/three.html"
crlf_lines "$dir,$dir/Private/,$site,Finds" "$dir/one.html,one" "$dir/two.html,two" "$dir/three.html,three" >"$site"
# The results dock along the bottom; its rows lie here (a heading row for
# each page, then its matches).
results_shown() { not_blank "$1" "600x14+170+714"; }

app_start "$site"
click_code
screenshot "$E2E_TMP/before.png"
keys ctrl+f
check "Ctrl+F opens the find dialog" wait_dialog '^Find And Replace$'
find_dialog=$DIALOG_WIN
type_text "apple"
keys alt+s alt+a
keys Escape
check "Escape closes the find dialog" wait_closed "$find_dialog"
check "Find All fills the search results" wait_screen 20 "$E2E_TMP/found.png" results_shown
screenshot "$E2E_TMP/found.png"
# The third page's match is the last row, below its heading.
xdotool mousemove 240 749 click --repeat 2 --delay 80 1
sleep 1

focus_main
keys ctrl+f
check "the find dialog opens again" wait_dialog '^Find And Replace$'
find_dialog=$DIALOG_WIN
keys alt+n ctrl+a
type_text "apple"
keys alt+p ctrl+a
type_text "plum"
# The scope stays Current Site from the last search.
keys alt+l
sleep 1
keys Escape
check "the find dialog closes" wait_closed "$find_dialog"

click_code
keys ctrl+z
menu f v
sleep 1
# Saving ends a page with a line break of its own.
crlf_lines '<P>plum one</P>' '' >"$E2E_TMP/one.expected"
crlf_lines '<P>apple three</P>' '' >"$E2E_TMP/three.expected"
check "Replace All changed the first page" within 20 same_bytes "$dir/one.html" "$E2E_TMP/one.expected"
check "the jump showed the third page, whose Ctrl+Z took its replacement back" \
  within 20 same_bytes "$dir/three.html" "$E2E_TMP/three.expected"
check "the page without a match is untouched" grep -q '^<P>pear two</P>' "$dir/two.html"
menu f x
check "exit after saving asks nothing" app_wait_exit 20
journey_end
