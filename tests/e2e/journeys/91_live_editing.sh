# Switch Live Colouring and Live Preview on in the options, type markup and
# see it coloured, previewed and marked as changed without a click; save and
# see the marker go; start again and find the options on and the page read
# from the site file coloured.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Live.site
dir=$home/HTML/Live
settings=$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini
# The site window takes the right half below the toolbars: its tab strip,
# then the code view.
CODE_AREA="630x700+645+150"
TAB_AREA="630x30+645+120"

# near_colour FILE GEOMETRY COLOUR: pixels of that part close to the colour
# (text is drawn smoothed, so few pixels have it exactly).
near_colour() {
  convert "$1" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# Comments are drawn in #408080, tags in red, the changed page's marker in orange.
comment_shown() { [ "$(near_colour "$1" "$CODE_AREA" '#408080')" -ge 20 ]; }
tags_shown() { [ "$(near_colour "$1" "$CODE_AREA" '#FF0000')" -ge 40 ]; }
marker_shown() { [ "$(near_colour "$1" "$TAB_AREA" '#e07b00')" -ge 8 ]; }
no_marker() { not marker_shown "$1"; }
preview_has() { grep -q -- "$1" "$home/PWtmp.html" 2>/dev/null; }

app_start
menu s o
check "Options opens" wait_dialog '^Options$'
# The two live editing boxes by their access keys, then OK.
keys alt+c alt+p Return
check "OK closes the options" wait_closed
check "Live Colouring stored" grep -qx 'Live\\? \?Colouring=True\|Live%20Colouring=True' "$settings"
check "Live Preview stored" grep -qx 'Live\\? \?Preview=True\|Live%20Preview=True' "$settings"

click_code
screenshot "$E2E_TMP/before.png"
check "an untouched page has no marker" no_marker "$E2E_TMP/before.png"
keys ctrl+End Return
type_text '<!-- typed note --> <B>Live words</B>'
check "the preview follows the typing within a second" within 1 preview_has 'Live words</B>'
check "typed comment shows in its colour" wait_screen 5 "$E2E_TMP/typed.png" comment_shown
check "the changed page's tab is marked" marker_shown "$E2E_TMP/typed.png"
# The Space took a snapshot: Undo can act and takes the page back to it.
focus_main
keys ctrl+z
check "Undo acts, and the preview follows it" within 2 not preview_has 'words</B>'
check "the page is still coloured after Undo" wait_screen 5 "$E2E_TMP/undone.png" comment_shown
screenshot "$E2E_TMP/live.png"

menu f v
check "Save Site asks for the site's file" answer_file_dialog '^Save a Web Site \.\.\.$' "$site"
check "then for the page's file" answer_file_dialog '^Save a Web Page \[Page 1\] \.\.\.$' "index.html"
check "the page file holds the typed comment" grep -q 'typed note' "$dir/index.html"
check "saving takes the marker away" wait_screen 5 "$E2E_TMP/saved.png" no_marker
menu f x
check "exit after saving asks nothing" app_wait_exit 20

app_start "$site"
check "after a restart the options are still on" grep -qx 'Live\\? \?Colouring=True\|Live%20Colouring=True' "$settings"
check "the page read from the site file is coloured" wait_screen 5 "$E2E_TMP/reopened.png" tags_shown
check "its comment too" comment_shown "$E2E_TMP/reopened.png"
check "and it is not marked as changed" no_marker "$E2E_TMP/reopened.png"
menu f x
check "exit ends the program" app_wait_exit 20
journey_end
