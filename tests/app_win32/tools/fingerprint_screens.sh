#!/usr/bin/env bash
# Pictures of the Windows program's fingerprint states under Wine on a virtual display: the
# start, a pasted digest matched, identical files banded, a sum file's summary box and its
# verdicts. Writes PREFIX-start.png, PREFIX-pasted.png, ... (PREFIX e.g. /work/shots/win32).
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" fingerprint_screens.sh fingerprint_screens.exe PREFIX
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1" prefix="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$prefix")"

"$here/../../../scripts/wine-run" "$tool" "Z:${work//\//\\}" >"$work/tool.log" 2>&1 &
tool_pid=$!
for state in start pasted identical verify-box verify; do
  for _ in $(seq 1200); do [ -e "$work/$state.ready" ] && break; sleep 0.1; done
  [ -e "$work/$state.ready" ] || { cat "$work/tool.log"; echo "no state $state" >&2; exit 1; }
  sleep 0.5
  # The main window centred on the 1280 x 1024 display, with a little of the desktop around it.
  import -window root -crop 1090x520+95+255 +repage "$prefix-$state.png"
  touch "$work/$state.done"
done
wait "$tool_pid" || true
echo "pictures: $prefix-{start,pasted,identical,verify-box,verify}.png"
