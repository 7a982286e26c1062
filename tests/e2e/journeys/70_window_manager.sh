# With a window manager (openbox): the start tiles the viewer and the site
# window after the main window is maximised, so neither is cut off; modal
# dialogs offer no maximise button; a later site window stands beside the
# viewer, not over it.
check "window manager runs" start_window_manager

# Rows at the column x, from the bottom of the screen up to the lowest white
# pixel (the code view's background): the status bar, and above it the code
# view's horizontal scroll bar and the window's frame when they are shown.
rows_below_white() {
  local file=$1 x=$2 y n=0 c
  for y in $(seq 899 -1 600); do
    c=$(convert "$file" -crop "1x1+$x+$y" -format '%[hex:p{0,0}]' info: 2>/dev/null)
    [ "$c" = FFFFFF ] && break
    n=$((n + 1))
  done
  echo "$n"
}
# The new page's long line needs a horizontal scroll bar; it shows above the
# status bar only when the site window fits the main window.
scroll_bar_shown() { [ "$(rows_below_white "$1" 700)" -ge 30 ]; }
# The start's picture is the reference for the viewer, so it waits for the
# viewer's preview to be drawn as well.
started_tiled() { scroll_bar_shown "$1" && viewer_drawn "$1"; }
maximised() {
  local i
  for i in $(seq 1 200); do
    xprop -id "$MAIN_WIN" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT && return 0
    sleep 0.1
  done
  return 1
}

app_start
check "the window manager maximised the main window" maximised
check "the site window's bottom, with its scroll bar, is shown" \
  wait_screen 60 "$E2E_TMP/start.png" started_tiled

focus_main
keys ctrl+t
if wait_dialog '^Table$' 20; then
  check "the table wizard offers no maximise" \
    not grep -q MAXIMIZE <(xprop -id "$DIALOG_WIN" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
  keys Escape
  wait_closed "$DIALOG_WIN" 20
else
  check "the table wizard opens" false
fi

# File > New Site: the viewer keeps showing as before.
viewer_as_before() { not differ "$E2E_TMP/start.png" "$1" "$VIEWER_AREA"; }
menu f n
check "a later site window leaves the viewer uncovered" wait_screen 20 "$E2E_TMP/later.png" viewer_as_before
check "and shows its scroll bar too" scroll_bar_shown "$E2E_TMP/later.png"
journey_end
stop_window_manager
