# Undo Every Change switched on in the options by its access key; typed text
# then goes back with one Ctrl+Z, where the snapshots would keep it.
preview=$PAGEWHIRL_HOME/PWtmp.html
settings=$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini

# page_is TEXT: the preview holds exactly that text.
page_is() {
  printf '%s' "$1" >"$E2E_TMP/page.expected"
  preview_is "$E2E_TMP/page.expected"
}

app_start
menu s o
check "Options opens" wait_dialog '^Options$'
keys alt+1
keys Return
check "OK closes the options" wait_closed
check "Undo Every Change stored" grep -qx 'Undo\\? \?Every\\? \?Change=True\|Undo%20Every%20Change=True' "$settings"

replace_page_text 'start'
check "the page holds the typed text" within 30 page_is 'start'
# A caret move ends the typing run that replaced the page.
focus_main
keys ctrl+End Left Right
type_text ' ABC'
rm -f "$preview"
click_code
check "the typed words are in the page" within 30 page_is 'start ABC'
focus_main
keys ctrl+z
rm -f "$preview"
click_code
check "one Ctrl+Z takes the whole run back" within 30 page_is 'start'
focus_main
keys ctrl+y
rm -f "$preview"
click_code
check "Ctrl+Y brings it back" within 30 page_is 'start ABC'
journey_end
