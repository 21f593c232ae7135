#!/usr/bin/env bash
# Times a scan of small files through the Windows program's window against the same scan
# headless, both under Wine on a virtual display (bench/win32_scan_speed.cpp).
# Usage: bench/wine_scan_speed.sh [FILES, default 2000] [repetitions, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-2000}"
repetitions="${2:-3}"

build=build/mingw-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DTESSVAR_BENCH=ON -DTESSVAR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target win32_scan_speed >/dev/null
scripts/wine-prefix

# Files of 0 to 16 KiB in the prefix's drive C, listed with their Windows paths.
data="$PWD/build/wine/prefix/drive_c/scan-bench-$count"
if [ ! -f "$data/list.txt" ]; then
  rm -rf "$data" && mkdir -p "$data"
  RANDOM="$count"
  for i in $(seq -f '%05g' 1 "$count"); do
    head -c $(((RANDOM * 32768 + RANDOM) % 16385)) /dev/urandom >"$data/f$i.bin"
    printf 'C:\\scan-bench-%s\\f%s.bin\r\n' "$count" "$i" >>"$data/list.tmp"
  done
  mv "$data/list.tmp" "$data/list.txt"
fi

xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/wine-run "$build/bench/win32_scan_speed.exe" "C:\\scan-bench-$count\\list.txt" \
  "$repetitions"
