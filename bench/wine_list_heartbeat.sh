#!/usr/bin/env bash
# How the Windows program's window answers with a long list, under Wine on a virtual display
# (bench/win32_list_heartbeat.cpp): the longest message round trip while rows come in, the list
# repaints, sorts, selects every row, copies them, selects the duplicates and clears.
# Usage: bench/wine_list_heartbeat.sh [ROWS, default 100000]   (build in $TESSVAR_BUILD_DIR,
# default build/mingw-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
rows="${1:-100000}"

build="${TESSVAR_BUILD_DIR:-build/mingw-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DTESSVAR_BENCH=ON -DTESSVAR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target win32_list_heartbeat >/dev/null
scripts/wine-prefix
xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/wine-run "$build/bench/win32_list_heartbeat.exe" "$rows"
