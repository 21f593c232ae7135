#!/usr/bin/env bash
# System calls per file of the batched small-file reader, io_uring against the plain calls, on
# 20,000 files of 0-16 KiB. Usage: bench/small_file_syscalls.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: small_file_syscalls.sh BUILD_DIR}
reader="$build/bench/small_file_read"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
count=20000
python3 - "$folder" "$count" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
random.seed(15)
for i in range(count):
    with open(os.path.join(folder, f"f{i:05d}"), "wb") as f:
        f.write(os.urandom(random.randint(0, 16384)))
PY
for mode in io_uring plain; do
  arg=""
  [ "$mode" = plain ] && arg=plain
  "$reader" "$folder" $arg >/dev/null  # warm the page cache
  strace -c -f -o "$folder.strace" "$reader" "$folder" $arg
  total=$(awk '$NF=="total"{print $4}' "$folder.strace")
  echo "$mode: $total system calls in all, $(python3 -c "print(round($total/$count, 2))") per file"
  grep -E 'io_uring_enter|openat|read|close|statx|newfstatat|getdents' "$folder.strace" || true
  rm -f "$folder.strace"
done
