#!/usr/bin/env bash
# Keeps the floors of src/: a file may include headers of its own folder and
# of any folder on a lower floor, never one on a higher floor, and a folder
# on its own floor only where the sideways list below says so.
#
#   check_layering.sh SRC_DIR ALLOW_LIST
#
# ALLOW_LIST holds the upward includes that are still to go, one a line:
# the including file and the included header, both relative to SRC_DIR
# ("site/frmSite.cpp app/frmMDI.h"); blank lines and lines starting with #
# are ignored. The check fails on an include that breaks the floors and is
# not listed, and on a listed line that no longer occurs, so the list only
# ever shrinks.
set -u

src=${1:?usage: check_layering.sh SRC_DIR ALLOW_LIST}
allow=${2:?usage: check_layering.sh SRC_DIR ALLOW_LIST}

# Floors, lowest first.
declare -A floor=(
  [platform]=0
  [editor]=1 [check]=1 [reference]=1
  [dialogs]=2
  [site]=3 [preview]=3 [publish]=3
  [app]=4
)
# Folders that hold no code.
declare -A nocode=([resources]=1)
# Includes between two folders of one floor that are allowed: the tag and
# character windows insert through the editor's insertion protocol; a site
# window writes its preview file and follows its typing with the preview;
# publishing sends what the site holds.
declare -A sideways=(
  [reference:editor]=1
  [site:preview]=1
  [publish:site]=1
)
# Headers every floor may include: the program-wide values and the toolbar
# positions, which hold no way up (the main window itself is named only
# inside app/, checked below).
declare -A everywhere=([app/Program.h]=1 [app/ToolbarButtons.h]=1)

if [[ ! -d $src ]]; then
  echo "layering: no source folder $src"
  exit 2
fi
if [[ ! -f $allow ]]; then
  echo "layering: no allow-list $allow"
  exit 2
fi

failed=0
found=$(mktemp)
trap 'rm -f "$found"' EXIT

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  case $rel in
    */*) from=${rel%%/*} ;;
    *) from= ;;
  esac
  if [[ -n $from && -n ${nocode[$from]:-} ]]; then
    continue
  fi
  if [[ -z $from || -z ${floor[$from]:-} ]]; then
    echo "layering: $rel is in no folder with a floor; give its folder one in $0"
    failed=1
    continue
  fi
  while IFS= read -r header; do
    if [[ $header == ../* || $header == */../* ]]; then
      echo "layering: $rel includes $header; name headers from the source folder (\"folder/File.h\")"
      failed=1
      continue
    fi
    [[ $header == */* ]] || continue
    to=${header%%/*}
    [[ -d $src/$to ]] || continue
    [[ $to == "$from" ]] && continue
    [[ -n ${everywhere[$header]:-} ]] && continue
    if [[ -z ${floor[$to]:-} ]]; then
      echo "layering: $rel includes $header, and $to has no floor"
      failed=1
      continue
    fi
    if (( floor[$to] < floor[$from] )) || [[ -n ${sideways[$from:$to]:-} ]]; then
      continue
    fi
    echo "$rel $header" >>"$found"
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

# The main window is reached from below app/ only through the interfaces it
# implements, never through the program-wide value that names it.
while IFS=: read -r file number _; do
  echo "layering: ${file#"$src"/}:$number names the main window; ask it through SiteHost"
  failed=1
done < <(grep -rnE '\bmainWindow\b' --include='*.cpp' --include='*.h' "$src" | grep -v "^$src/app/")

listed=$(sed -E 's/#.*//; s/[[:space:]]+/ /g; s/^ //; s/ $//' "$allow" | grep -v '^$' | sort -u)
actual=$(sort -u "$found")

while IFS= read -r line; do
  [[ -n $line ]] || continue
  rel=${line%% *}
  header=${line#* }
  from=${rel%%/*}
  to=${header%%/*}
  if (( floor[$to] > floor[$from] )); then
    how="goes up from $from to $to"
  else
    how="goes sideways from $from to $to"
  fi
  echo "layering: $rel includes $header: $how"
  failed=1
done < <(comm -13 <(echo "$listed") <(echo "$actual"))

while IFS= read -r line; do
  [[ -n $line ]] || continue
  echo "layering: the allow-list names \"$line\", which no longer occurs; take the line out of $allow"
  failed=1
done < <(comm -23 <(echo "$listed") <(echo "$actual"))

if (( failed )); then
  exit 1
fi

# What is still to go, by pair of folders.
if [[ -n $actual ]]; then
  echo "layering: $(echo "$actual" | wc -l) allowed includes still to go:"
  echo "$actual" | awk '{ split($1, a, "/"); split($2, b, "/"); n[a[1] " -> " b[1]]++ }
                        END { for (k in n) printf "  %-22s %d\n", k, n[k] }' | sort
else
  echo "layering: every include keeps the floors"
fi
exit 0
