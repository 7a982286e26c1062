#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the desktop files
# there with the validators a distribution uses.
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d /tmp/pagewhirl-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
fail=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
not_sit_glob() { ! grep -q 'application/x-pagewhirl-site:\*\.sit$' "$1"; }
check "program installed" test -x "$prefix/bin/pagewhirl"
check "desktop entry valid" desktop-file-validate "$share/applications/$id.desktop"
check "desktop entry opens a file" grep -qx 'Exec=pagewhirl %f' "$share/applications/$id.desktop"
# Offered for HTML pages (Open With) beside its own site type; it installs
# no default-handler list, so it never takes HTML files from the browser.
check "desktop entry lists HTML pages" grep -qx 'MimeType=application/x-pagewhirl-site;text/html;' \
  "$share/applications/$id.desktop"
no_default_list() { test -z "$(find "$prefix" -name '*mimeapps.list' -print -quit)"; }
check "no default handler list" no_default_list
check "desktop entry has keywords" grep -q '^Keywords=.' "$share/applications/$id.desktop"
check "metainfo valid" appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
check "metainfo names the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$share/metainfo/$id.metainfo.xml"
check "metainfo has a screenshot" grep -q '<screenshot type="default">' "$share/metainfo/$id.metainfo.xml"
check "metainfo carries the version" grep -q "<release version=\"$("$prefix/bin/pagewhirl" --version | awk '{print $2}')\"" \
  "$share/metainfo/$id.metainfo.xml"
check "icon installed" test -f "$share/icons/hicolor/scalable/apps/pagewhirl.svg"
# The MIME database built from the installed package knows .site files as
# plain text, and leaves .sit to the system's StuffIt type.
check "MIME database builds" update-mime-database "$share/mime" 2>/dev/null
check "site glob" grep -qx '50:application/x-pagewhirl-site:\*.site' "$share/mime/globs2"
check "no .sit glob" not_sit_glob "$share/mime/globs2"
check "subclass of text/plain" grep -qx 'application/x-pagewhirl-site text/plain' "$share/mime/subclasses"
exit $fail
