# Two HTML files named on the command line become the pages of an untitled
# site. The second is typed in and closed with Ctrl+W, answered Yes, which
# saves it to its own file; F12 shows the first in a stand-in browser that
# records its argument; Exit then asks nothing.
work=$E2E_TMP/work
mkdir -p "$work" "$XDG_CONFIG_HOME/Pagewhirl"
crlf_lines '<P>Page A</P>' >"$work/a.html"
crlf_lines '<P>Page B</P>' >"$work/b.html"
cp "$work/a.html" "$E2E_TMP/a.before"

# The stand-in browser writes its argument down.
browser=$E2E_TMP/browser.sh
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$E2E_TMP/browser.args" >"$browser"
chmod +x "$browser"
# NOTE: the options are read only from a store that holds them all (from
# Experience Level on), and the store writes a blank in a key as %20.
cat >"$XDG_CONFIG_HOME/Pagewhirl/Pagewhirl.ini" <<INI
[Options]
Experience%20Level=Expert
HTML%20Code%20Case=Upper
HTML%20Tags%20Color=255
HTML%20Attributes%20Color=16711680
HTML%20Values%20Color=32768
HTML%20Comments%20Color=8421440
HTML%20Code%20Font%20Name=Monospace
HTML%20Code%20Font%20Size=10
Web%20Browser=$browser
Copy%20To%20Site%20Private%20Dir=True
Color%20Coding=True
INI

app_start "$work/a.html" "$work/b.html"
click_code
keys ctrl+End
type_text '<P>Typed</P>'
# The typing has reached the page once the journal of unsaved work holds it.
check "the typing reached page b" within 30 grep -rqF '<P>Typed</P>' "$PAGEWHIRL_HOME/recovery"
keys ctrl+w
check "closing the typed page asks; Yes answers" answer_message '^Pagewhirl$' alt+y
check "Yes saved b to its own file" within 30 grep -qF '<P>Typed</P>' "$work/b.html"
check "a was not written" same_bytes "$work/a.html" "$E2E_TMP/a.before"

focus_main
keys F12
check "the browser was started" file_appears "$E2E_TMP/browser.args" 30
shown=$(head -n 1 "$E2E_TMP/browser.args" 2>/dev/null)
check "the browser was given the preview file's address" test "${shown#file:///}" != "$shown"
preview=/${shown#file:///}
check "the preview holds page a, the page now shown" grep -qF '<P>Page A</P>' "$preview"

menu f x
check "exit asks nothing" app_wait_exit 60
journey_end
