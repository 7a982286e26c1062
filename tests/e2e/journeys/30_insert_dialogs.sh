# Insert a table with the wizard, a link and an image through their dialogs,
# release the mouse in the code view, then look at the preview and the files.
home=$PAGEWHIRL_HOME
site=$home/WebSites/Shop.site
dir=$home/HTML/Shop
mkdir -p "$dir/Private" "$home/WebSites"
crlf_lines '<HTML><BODY>' '<P>Menu</P>' '</BODY></HTML>' >"$dir/index.html"
crlf_lines "$dir,$dir/Private/,$site,Shop" "$dir/index.html,index" >"$site"
mkdir -p "$E2E_TMP/pictures"
picture=$E2E_TMP/pictures/red.gif
convert -size 160x80 xc:'#FF0000' "$picture"

# The picture shown whole in the viewer: 160 by 80 pure red pixels.
picture_shown() {
  [ "$(colour_pixels "$1" "$VIEWER_AREA" '#FF0000')" -ge 12800 ]
}

app_start "$site"
# The click puts the caret at the end of the page and previews it.
click_code
wait_screen 20 "$E2E_TMP/before.png" viewer_drawn

focus_main
keys ctrl+t
check "Ctrl+T opens the table wizard" wait_dialog '^Table$'
# Caption, alignment, border, then the Columns and Rows boxes; the grid
# follows them when they lose the focus.
type_text "Prices"
tabs 3
keys ctrl+a 2
tabs 1
keys ctrl+a 2
# Height, Width, Cell Padding, Cell Spacing, the two heading boxes and the
# three picture buttons lie between Rows and the grid.
tabs 10
type_text "Bread"
keys Right
type_text "2.50"
keys Down
type_text "3.00"
keys Left
type_text "Rolls"
keys Return
check "Enter is the wizard's OK" wait_closed

focus_main
keys F5
check "F5 opens the link dialog" wait_dialog '^Hypertext link$'
type_text "about.html"
tabs 2
type_text "Our story"
keys Return
check "Enter is the link dialog's OK" wait_closed

focus_main
keys ctrl+i
check "Ctrl+I opens the image dialog" wait_dialog '^Image$'
image_dialog=$DIALOG_WIN
# The Source's browse button follows the Source box.
tabs 1
keys space
check "its browse button asks for the picture" answer_file_dialog '^Insert an Image File \.\.\.$' "$picture"
focus_id "$image_dialog"
keys Return
check "Enter is the image dialog's OK" wait_closed "$image_dialog"
check "OK copied the picture into the site's Private folder" within 30 same_bytes "$dir/Private/red.gif" "$picture"

click_code
check "the preview shows the picture from the Private folder" \
  wait_screen 20 "$E2E_TMP/after.png" picture_shown
check "the preview is drawn" not_blank "$E2E_TMP/after.png" "$VIEWER_AREA"
check "the preview changed with the insertions" differ "$E2E_TMP/before.png" "$E2E_TMP/after.png" "$VIEWER_AREA"

# The page as saved: the old text, then each insertion at the caret.
focus_main
keys ctrl+s
{
  crlf_lines '<HTML><BODY>' '<P>Menu</P>' '</BODY></HTML>' ''
  crlf_lines '<TABLE BORDER="1">' '<CAPTION ALIGN="Top"> Prices </CAPTION>' \
    '<TR>' '  <TD>Bread</TD>' '  <TD>2.50</TD>' '</TR>' \
    '<TR>' '  <TD>Rolls</TD>' '  <TD>3.00</TD>' '</TR>' '</TABLE>'
  crlf_lines '<A HREF="about.html"> Our story</A>'
  crlf_lines '<IMG SRC="Private/red.gif">'
  crlf_lines ''
} >"$E2E_TMP/index.expected"
check "saved page holds the table, the link and the image" within 30 same_bytes "$dir/index.html" "$E2E_TMP/index.expected"
menu f x
check "exit after saving ends the program" app_wait_exit 60
journey_end
