# Choose the Modern markup style in the options, add a page, insert a table
# and an image, and check the page: the check finds nothing, and the saved
# page is HTML5.
home=$PAGEWHIRL_HOME
mkdir -p "$E2E_TMP/pictures"
picture=$E2E_TMP/pictures/blue.gif
convert -size 40x40 xc:'#0000FF' "$picture"
# The problems panel docks along the bottom; its first row lies here.
row_shown() { not_blank "$1" "600x14+220+703"; }
panel_up() { differ "$E2E_TMP/before.png" "$1" "1280x200+0+640"; }

app_start
menu s o
check "the options dialog opens" wait_dialog '^Options$'
keys alt+m Return
check "OK closes the options" wait_closed

menu f p
focus_main
keys ctrl+t
check "Ctrl+T opens the table wizard" wait_dialog '^Table$'
# Caption, alignment, border, then the Columns and Rows boxes.
type_text "Prices"
tabs 3
keys ctrl+a 2
tabs 1
keys ctrl+a 1
tabs 10
type_text "Tea"
keys Right
type_text "1.20"
keys Return
check "Enter is the wizard's OK" wait_closed

focus_main
keys ctrl+i
check "Ctrl+I opens the image dialog" wait_dialog '^Image$'
image_dialog=$DIALOG_WIN
tabs 1
keys space
check "its browse button asks for the picture" answer_file_dialog '^Insert an Image File \.\.\.$' "$picture"
focus_id "$image_dialog"
keys Return
check "Enter is the image dialog's OK" wait_closed "$image_dialog"

click_code
screenshot "$E2E_TMP/before.png"
menu s k
check "the problems panel opens along the bottom" wait_screen 20 "$E2E_TMP/checked.png" panel_up
check "the check lists no problem" not row_shown "$E2E_TMP/checked.png"

menu f v
check "the site's file is asked for" answer_file_dialog '^Save a Web Site \.\.\.$' "$home/WebSites/Modern.site"
check "then the new page's" answer_file_dialog '^Save a Web Page \[Page 2\] \.\.\.$' "modern.html"
page=$home/HTML/Modern/modern.html
check "the page is saved" file_appears "$page"
check "the new page is an HTML5 skeleton" grep -q '^<!DOCTYPE html>' "$page"
check "the table is written in HTML5" grep -q '<caption> Prices </caption>' "$page"
check "its cells too, each with the wizard's border" grep -q '<td style="border:1px solid">Tea</td>' "$page"
check "the image has its alt text" grep -q '<img src="Private/blue.gif" alt="">' "$page"
menu f x
check "exit after saving asks nothing" app_wait_exit 20
journey_end
