#!/usr/bin/env bash
# Every folder of src/ includes only its own headers and those of the layers below it, and no
# core layer includes Qt: the layering that ARCHITECTURE.md draws, checked on the sources.
# Usage: layer_includes.sh SRC_DIR
set -euo pipefail
src="$1"
declare -A below=(
  [base]="base"
  [reading]="base reading"
  [digest]="base digest"
  [scan]="base digest reading scan"
  [results]="base digest reading scan results"
  [formats]="base digest reading scan results formats"
  [app/common]="base digest reading scan results formats app/common"
  [app/qt]="base digest reading scan results formats app/common app/qt"
  [app/win32]="base digest reading scan results formats app/common app/win32"
  [cli]="base digest reading scan results formats cli"
)
bad=0
for layer in "${!below[@]}"; do
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line folder; do
    case " ${below[$layer]} " in
      *" $folder "*) ;;
      *) echo "$file:$line: $layer includes $folder"; bad=1 ;;
    esac
  done < <(grep -rnoE '^#include "[^"]+/[^/"]+"' "$src/$layer" --include='*.h' --include='*.cpp' \
             | sed -E 's/^([^:]+):([0-9]+):#include "(.+)\/[^/"]+"$/\1:\2:\3/')
done
for layer in base reading digest scan results formats app/common cli; do
  if grep -rnE '^#include <Q' "$src/$layer" --include='*.h' --include='*.cpp'; then
    echo "a core layer or ffp includes Qt: $layer"; bad=1
  fi
done
# A folder of src/ that the table above does not know is a layer nobody placed.
while read -r dir; do
  name="${dir#"$src"/}"
  case "$name" in app|app/qt/tools) continue ;; esac
  [ -n "${below[$name]+set}" ] || { echo "src/$name is not a known layer"; bad=1; }
done < <(find "$src" -mindepth 1 -type d)
exit "$bad"
