# Check a page with an unknown tag from the Set menu, double-click the
# problem's row, type over the tag it selects and save: the file shows the
# jump landed on the tag and the check changed nothing else.
home=$PAGEWHIRL_HOME
mkdir -p "$XDG_CONFIG_HOME/Pagewhirl"
# Only errors, so that the problem is the one row of the panel.
printf '[Options]\nCheck%%20Shows%%20Warnings=False\n' >"$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini"
page_text=$'<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n<P>Hello <BLINKY>world</P>\n</BODY></HTML>'
crlf_lines '<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>' '<P>Hello <EM>world</P>' '</BODY></HTML>' \
  >"$E2E_TMP/page.expected"
# The panel docks along the bottom; its first row lies here.
row_shown() { not_blank "$1" "600x14+220+703"; }

app_start
replace_page_text "$page_text"
screenshot "$E2E_TMP/before.png"
menu s k
check "the problem's row shows in the panel" wait_screen 20 "$E2E_TMP/checked.png" row_shown
check "the panel took the bottom of the window" differ "$E2E_TMP/before.png" "$E2E_TMP/checked.png" "1280x200+0+640"
xdotool mousemove 400 710 click --repeat 2 --delay 80 1
sleep 0.5
# The jump selected "<BLINKY>": typing replaces it.
xdotool type --delay 30 --clearmodifiers '<EM>'
click_code
menu f v
check "the site's file is asked for" answer_file_dialog '^Save a Web Site \.\.\.$' "$home/WebSites/Check.site"
check "then the page's" answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "index.html"
check "typing after the jump replaced the tag" same_bytes "$home/HTML/Check/index.html" "$E2E_TMP/page.expected"
menu f x
check "exit after saving asks nothing" app_wait_exit 20
journey_end
