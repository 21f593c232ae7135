#!/usr/bin/env bash
# Times the Windows build's digest engines under Wine (bench/platform_digest_speed.cpp): MD5
# through Cryptdll.dll and through the own routines, MD5 and SHA-1 through the provider.
# Usage: bench/wine_digest_speed.sh [MiB, default 256] [repetitions, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/mingw-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DTESSVAR_BENCH=ON -DTESSVAR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target platform_digest_speed >/dev/null
scripts/wine-run "$build/bench/platform_digest_speed.exe" "$@"
