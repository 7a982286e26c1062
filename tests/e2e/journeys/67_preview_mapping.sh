# Ctrl+click a table cell in the viewer and find the caret on its <TD> in the
# code view; switch Follow Caret on, put the caret into an <IMG> and see the
# picture outlined in the viewer.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Map.site
dir=$home/HTML/Map
mkdir -p "$dir/Private" "$home/WebSites"
convert -size 160x80 xc:'#FF0000' "$dir/red.gif"
crlf_lines '<HTML><BODY style="margin:0">' \
  '<TABLE border=0 cellspacing=0><TR><TD width=200 height=60 bgcolor="#00FF00">one</TD><TD width=200 height=60 bgcolor="#0000FF">two</TD></TR></TABLE>' \
  '<P>Words</P>' \
  '<IMG src="red.gif" width=160 height=80 style="margin:40px">' \
  '</BODY></HTML>' >"$dir/index.html"
crlf_lines "$dir,$dir/Private/,$site,Map" "$dir/index.html,index" >"$site"
settings=$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini

# box FILE COLOUR: "X Y" of the centre of the pixels of that colour in the viewer.
centre_of() {
  convert "$1" -crop "$VIEWER_AREA" +repage -fill black +opaque "$2" -trim \
    -format '%[fx:page.x+w/2] %[fx:page.y+h/2]' info: 2>/dev/null |
    awk -v ox="${VIEWER_AREA#*+}" '{ split(ox, o, "+"); printf "%d %d\n", $1 + o[1], $2 + o[2] }'
}
cell_shown() { [ "$(colour_pixels "$1" "$VIEWER_AREA" '#0000FF')" -ge 5000 ]; }
picture_shown() { [ "$(colour_pixels "$1" "$VIEWER_AREA" '#FF0000')" -ge 12800 ]; }
# The outline is drawn in #E03080, three pixels wide around the picture.
outline_pixels() {
  convert "$1" -crop "$VIEWER_AREA" +repage -fuzz 8% -fill black +opaque '#E03080' -fill white -opaque '#E03080' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
outlined() { [ "$(outline_pixels "$1")" -ge 700 ]; }
preview_has() { grep -qF -- "$1" "$dir/PWtmp.html" 2>/dev/null; }
ctrl_click() {
  xdotool mousemove --sync "$1" "$2" keydown ctrl click 1 keyup ctrl
  sleep 0.5
}

app_start "$site"
click_code
check "the viewer shows the table and the picture" wait_screen 20 "$E2E_TMP/shown.png" picture_shown
check "the second cell shows" cell_shown "$E2E_TMP/shown.png"
check "no outline while Follow Caret is off" not outlined "$E2E_TMP/shown.png"
read -r cx cy < <(centre_of "$E2E_TMP/shown.png" '#0000FF')
ctrl_click "$cx" "$cy"
# The tag is selected with the caret at its start: Left leaves the caret
# there, and what is typed lands just before the <TD>.
keys Left
type_text '<!--here-->'
click_code
check "Ctrl+click put the caret on the cell's <TD>" within 5 preview_has '<!--here--><TD width=200 height=60 bgcolor="#0000FF">two'

menu v c
check "Follow Caret is stored on" within 5 grep -qx 'Follow\\? \?Caret=True\|Follow%20Caret=True' "$settings"
check "the viewer shows the picture again" wait_screen 20 "$E2E_TMP/again.png" picture_shown
read -r px py < <(centre_of "$E2E_TMP/again.png" '#FF0000')
# Into the <IMG> from the preview, then along the tag with the keyboard.
ctrl_click "$px" "$py"
keys Left Right Right
check "the picture is outlined" wait_screen 10 "$E2E_TMP/outlined.png" outlined
keys ctrl+End
check "out of every start tag, the outline goes" wait_screen 10 "$E2E_TMP/moved.png" not outlined
menu f x
check "the close prompt asks about the change" answer_message '^Pagewhirl$' alt+n
check "exit ends the program" app_wait_exit 20
journey_end
