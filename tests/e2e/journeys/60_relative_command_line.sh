# Start the program from a site's folder with the site file's bare name on the
# command line: the site opens, though start-up changes the current directory.
site="$E2E_TMP/mysites/Shop"
mkdir -p "$site"
printf '<P>Relative start</P>\r\n' >"$site/index.html"
printf '%s,%s,%s,%s\r\nindex.html,index\r\n' "$site" "$site/Private/" "$site/Shop.site" "Shop" >"$site/Shop.site"

# recent_lists PATH: waits until the recent sites list in the settings holds it.
recent_lists() {
  for _ in $(seq 1 100); do
    grep -qF "$1" "$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

cd "$site" || exit 1
app_start Shop.site
cd "$OLDPWD" || exit 1
check "the site opened and joined the recent list" recent_lists "$site/Shop.site"
check "no message that it could not be opened" test -z "$(find_dialog '^Pagewhirl$')"
menu f x
check "exit ends the program" app_wait_exit 20
journey_end
