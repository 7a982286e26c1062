# A minified page (one line of some 90 KB, a line separator character in it)
# opened from its site: the caret walks over the line with Home, Right and
# End, text is typed at two places, and Save Page writes the page back byte
# for byte with only the typed text added (and the CR LF a page save puts
# at the end).
home=$PAGEWHIRL_HOME
site=$home/WebSites/Mini.site
dir=$home/HTML/Mini
mkdir -p "$dir/Private" "$home/WebSites"
page=$dir/index.html
{
  printf '<HTML><BODY>'
  for _ in $(seq 1 1000); do
    printf '<TD><A HREF="news.html">river garden</A></TD>'
  done
  printf 'line\xe2\x80\xa8separator'
  for _ in $(seq 1 1000); do
    printf '<P CLASS="x">caf\xc3\xa9 </P>'
  done
  printf '</BODY></HTML>'
} >"$page"
crlf_lines "$dir,$dir/Private/,$site,Mini" "$page,index" >"$site"
{
  head -c 300 "$page"
  printf '<B>X</B>'
  tail -c +301 "$page"
  printf '<P>end</P>\r\n'
} >"$E2E_TMP/index.expected"

app_start "$site"
click_code
# Home goes to the start of the real line, Right moves one character at a
# time across the display's breaks, End to the end of the real line.
keys Home
xdotool key --delay 20 --repeat 300 Right
sleep 0.5
type_text '<B>X</B>'
keys End
type_text '<P>end</P>'
click_code
keys ctrl+s
for _ in $(seq 1 50); do
  cmp -s "$page" "$E2E_TMP/index.expected" && break
  sleep 0.2
done
check "saved page holds the typed text at its places, the rest byte for byte" \
  same_bytes "$page" "$E2E_TMP/index.expected"
screenshot "$E2E_TMP/minified.png"
check "code view shows the page" not_blank "$E2E_TMP/minified.png"
menu f x
check "exit after saving asks nothing" app_wait_exit 20
journey_end
