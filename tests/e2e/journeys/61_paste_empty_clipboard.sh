# With nothing on the clipboard, Ctrl+V and Shift+Insert in the code view
# right after a dialog change nothing and the program lives on.
preview=$PAGEWHIRL_HOME/PWtmp.html

app_start
# The click writes the preview file: the page text as the code view holds it.
click_code
check "a click in the code view writes the preview" file_appears "$preview"
cp "$preview" "$E2E_TMP/page.before"

focus_main
keys ctrl+i
check "Ctrl+I opens the image dialog" wait_dialog '^Image$'
keys Escape
check "Escape closes it" wait_closed
focus_main
keys ctrl+v
check "Ctrl+V with an empty clipboard: the program still answers" app_answers

focus_main
keys ctrl+t
check "Ctrl+T opens the table wizard" wait_dialog '^Table$'
keys Escape
check "Escape closes the wizard" wait_closed
focus_main
keys shift+Insert
check "Shift+Insert with an empty clipboard: the program still answers" app_answers

# The next click writes the preview again if the page changed; once the
# program answers again, the click has been handled.
click_code
app_answers
check "the page is unchanged" same_bytes "$preview" "$E2E_TMP/page.before"
# Nothing was changed that a save would write: exit asks nothing.
menu f x
check "exit asks nothing about the unchanged page" app_wait_exit 60
journey_end
