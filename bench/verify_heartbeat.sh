#!/usr/bin/env bash
# Verifies a sum file of many small files through the desktop program's window (校验文件…) with
# a 10 ms heartbeat on the GUI thread, and prints the time until the summary box, the longest
# stall of the GUI thread and the peak memory. The files and their md5sum list are written once
# (FILES of them, default 1,000,000, a thousand per folder), then reused. Runs on Qt's offscreen
# platform.
# Usage: bench/verify_heartbeat.sh [FILES]   (data in $TESSVAR_VERIFY_DIR, default
# /dev/shm/tessvar-verify-FILES; builds in $TESSVAR_BUILD_DIR, default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
files="${1:-1000000}"
export QT_QPA_PLATFORM=offscreen

build="${TESSVAR_BUILD_DIR:-build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSVAR_QT=ON >/dev/null
fi
cmake --build "$build" -j2 --target tessvar_gui_driver >/dev/null
driver="$PWD/$build/src/app/qt/tessvar_gui_driver"

data="${TESSVAR_VERIFY_DIR:-/dev/shm/tessvar-verify-$files}"
if [ ! -f "$data/list.md5" ]; then
  echo "writing $files files and their list to $data"
  rm -rf "$data"
  python3 - "$data" "$files" <<'PY'
import hashlib, os, sys
root, n = sys.argv[1], int(sys.argv[2])
lines = []
for i in range(n):
    folder = "d%04d" % (i // 1000)
    if i % 1000 == 0:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    data = b"x%d\n" % i
    name = "%s/f%06d.txt" % (folder, i)
    with open(os.path.join(root, name), "wb") as f:
        f.write(data)
    lines.append("%s  %s\n" % (hashlib.md5(data).hexdigest(), name))
with open(os.path.join(root, "list.md5.part"), "w") as f:
    f.writelines(lines)
os.rename(os.path.join(root, "list.md5.part"), os.path.join(root, "list.md5"))
PY
fi

echo "verify $data/list.md5 ($files files; stall limit 100 ms)"
"$driver" verify "$data/list.md5" 2>/dev/null
