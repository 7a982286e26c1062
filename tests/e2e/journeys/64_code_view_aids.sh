# The code view's aids in the real window: the line numbers are drawn,
# Go to Line puts the caret at the start of the line asked for, Go to
# Matching Tag jumps to the end tag, and Ctrl+Z takes back the last Space.
# With tag completion on, "<ta" completes to "<TABLE", "</" offers the
# element still open, and Ctrl+Z takes the completed name back.
home=$PAGEWHIRL_HOME
mkdir -p "$XDG_CONFIG_HOME/Pagewhirl"
printf '[Options]\nTag%%20Completion=True\n' >"$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini"
site=$home/WebSites/Aids.site
dir=$home/HTML/Aids
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<HTML>' '<BODY>' '<TABLE>' '<TR><TD>x</TD></TR>' '</TABLE>' '</BODY>' '</HTML>' >"$dir/aids.html"
crlf_lines "$dir,$dir/Private/,$site,Aids" "$dir/aids.html,aids" >"$site"

app_start "$site"
click_code
screenshot "$E2E_TMP/numbers.png"
check "the code view is drawn with its gutter" code_drawn "$E2E_TMP/numbers.png"
keys ctrl+shift+g
check "Go to Line opens" wait_dialog '^Go to Line$'
goto=$DIALOG_WIN
type_text "3"
keys Return
check "Go to Line closes on Return" wait_closed "$goto"
focus_main
# The caret is at the start of line 3, the <TABLE> start tag.
keys ctrl+shift+m
type_text "Q"
keys ctrl+s
sleep 1
crlf_lines '<HTML>' '<BODY>' '<TABLE>' '<TR><TD>x</TD></TR>' 'Q</TABLE>' '</BODY>' '</HTML>' '' >"$E2E_TMP/matched.expected"
check "Go to Line then Go to Matching Tag put the caret before </TABLE>" same_bytes "$dir/aids.html" "$E2E_TMP/matched.expected"
keys space space ctrl+z
keys ctrl+s
sleep 1
crlf_lines '<HTML>' '<BODY>' '<TABLE>' '<TR><TD>x</TD></TR>' 'Q </TABLE>' '</BODY>' '</HTML>' '' >"$E2E_TMP/undone.expected"
check "Ctrl+Z takes back the last Space" same_bytes "$dir/aids.html" "$E2E_TMP/undone.expected"
keys ctrl+End
type_text "<ta"
keys Return
type_text "></"
keys Return
keys ctrl+s
sleep 1
crlf_lines '<HTML>' '<BODY>' '<TABLE>' '<TR><TD>x</TD></TR>' 'Q </TABLE>' '</BODY>' '</HTML>' '<TABLE></TABLE>' \
  >"$E2E_TMP/completed.expected"
check "<ta completes to <TABLE and </ closes it" same_bytes "$dir/aids.html" "$E2E_TMP/completed.expected"
keys ctrl+z
keys ctrl+s
sleep 1
crlf_lines '<HTML>' '<BODY>' '<TABLE>' '<TR><TD>x</TD></TR>' 'Q </TABLE>' '</BODY>' '</HTML>' '<TABLE></' \
  >"$E2E_TMP/uncompleted.expected"
check "Ctrl+Z takes back the completed end tag" same_bytes "$dir/aids.html" "$E2E_TMP/uncompleted.expected"
menu f x

check "exit ends the program" app_wait_exit 20
journey_end
