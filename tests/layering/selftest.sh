#!/usr/bin/env bash
# Runs the floor check on small source trees built here and compares its
# verdict and the line it prints with what each case expects.
#
#   selftest.sh CHECK_SCRIPT
set -u
check=${1:?usage: selftest.sh CHECK_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME EXPECTED_RC EXPECTED_TEXT ALLOW_LINES -- FILE:INCLUDE ...
# Every FILE (relative to src/) gets the line #include "INCLUDE", or INCLUDE
# itself when it holds a '#'; EXPECTED_TEXT must occur in the output
# (nothing is looked for when it is empty).
case_() {
  local name=$1 want_rc=$2 want_text=$3 allow_lines=$4
  shift 5
  local dir=$work/$name
  mkdir -p "$dir"/src/{platform,editor,check,reference,dialogs,site,preview,app,resources/icons}
  printf '%s\n' "# test list" "$allow_lines" >"$dir/allow.txt"
  local spec file inc
  for spec in "$@"; do
    file=${spec%%:*}
    inc=${spec#*:}
    mkdir -p "$dir/src/$(dirname "$file")"
    if [[ $inc == *'#'* ]]; then
      printf '%s\n' "$inc" >>"$dir/src/$file"
    else
      printf '#include "%s"\n' "$inc" >>"$dir/src/$file"
    fi
  done
  local out rc
  out=$(bash "$check" "$dir/src" "$dir/allow.txt" 2>&1)
  rc=$?
  if [[ $rc != "$want_rc" ]]; then
    echo "FAIL $name: exit $rc, expected $want_rc"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  elif [[ -n $want_text && $out != *"$want_text"* ]]; then
    echo "FAIL $name: output lacks \"$want_text\""
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "PASS $name"
  fi
}

case_ downward_and_own_folder 0 "every include keeps the floors" "" -- \
  app/frmMDI.cpp:site/frmSite.h site/frmSite.cpp:dialogs/frmLink.h \
  dialogs/frmLink.cpp:editor/InsertMarkup.h editor/InsertMarkup.cpp:platform/Files.h \
  site/frmSite.cpp:site/frmSite.h site/frmSite.cpp:frmSite.h \
  platform/Files.cpp:QtCore/qglobal.h

case_ upward_include_fails 1 "layering: editor/Colouring.cpp includes app/frmMDI.h: goes up from editor to app" "" -- \
  editor/Colouring.cpp:app/frmMDI.h

case_ platform_includes_nothing_above 1 "platform/Files.cpp includes check/MarkupCheck.h: goes up" "" -- \
  platform/Files.cpp:check/MarkupCheck.h

case_ allowed_upward_include_passes 0 "site -> app" "site/SiteFile.cpp app/frmMDI.h" -- \
  site/SiteFile.cpp:app/frmMDI.h

case_ allowed_line_for_another_file_does_not_cover 1 "site/frmSite.cpp includes app/frmMDI.h" "site/SiteFile.cpp app/frmMDI.h" -- \
  site/SiteFile.cpp:app/frmMDI.h site/frmSite.cpp:app/frmMDI.h

case_ stale_allow_line_fails 1 "names \"site/SiteFile.cpp app/frmMDI.h\", which no longer occurs" "site/SiteFile.cpp app/frmMDI.h" -- \
  site/SiteFile.cpp:platform/Files.h

case_ forbidden_sideways_fails 1 "editor/Colouring.cpp includes check/MarkupCheck.h: goes sideways" "" -- \
  editor/Colouring.cpp:check/MarkupCheck.h

case_ preview_to_site_is_sideways 1 "preview/frmHTML.cpp includes site/frmSite.h: goes sideways" "" -- \
  preview/frmHTML.cpp:site/frmSite.h

case_ declared_sideways_pass 0 "" "" -- \
  reference/frmTags.cpp:editor/InsertMarkup.h site/frmSite.cpp:preview/LivePreview.h \
  publish/Upload.cpp:site/SiteRecord.h

case_ folder_without_floor_fails 1 "extras/Thing.cpp is in no folder with a floor" "" -- \
  extras/Thing.cpp:platform/Files.h

case_ relative_path_out_of_folder_fails 1 "site/frmSite.cpp includes ../app/frmMDI.h" "" -- \
  site/frmSite.cpp:../app/frmMDI.h

case_ indented_include_is_seen 1 "dialogs/frmBody.cpp includes app/frmMDI.h" "" -- \
  'dialogs/frmBody.cpp:  #  include "app/frmMDI.h"'

case_ program_values_from_every_floor 0 "" "" -- \
  platform/Files.cpp:app/Program.h editor/Colouring.cpp:app/Program.h site/frmSite.cpp:app/Program.h

case_ main_window_named_below_app_fails 1 "site/frmSite.cpp:1 names the main window" "" -- \
  'site/frmSite.cpp:program().mainWindow->updatePreview(); // #' \
  'app/frmMDI.cpp:program().mainWindow = this; // #'

(( failures == 0 ))
