#!/usr/bin/env bash
# Times `ffp --format md5sum` against common hashing tools, all in one hyperfine run so that the
# ratios hold on a noisy machine:
#   (a) one 1 GiB file in the page cache, both digests;
#   (b) 20,000 small files (0 to 16 KiB in 100 folders), both digests.
# Usage: bench/scan_speed.sh [a|b|all]   (needs a Release build in build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

which_case="${1:-all}"
for tool in hyperfine rhash hashdeep; do
  command -v "$tool" >/dev/null || {
    echo "installing $tool" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tool" >/dev/null
  }
done

ffp="$PWD/build/release/src/cli/ffp"
[ -x "$ffp" ] || {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSVAR_TESTS=OFF >/dev/null
  cmake --build build/release -j"$(nproc)" --target ffp
}

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-bench}"
mkdir -p "$data"

if [ "$which_case" = a ] || [ "$which_case" = all ]; then
  big="$data/big.bin"
  if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((1 << 30)) ]; then
    head -c $((1 << 30)) /dev/urandom >"$big"
  fi
  cat "$big" >/dev/null
  hyperfine --warmup 1 --runs 5 --export-markdown "$data/one-big-file.md" \
    -n ffp "$ffp --format md5sum $big" \
    -n 'md5sum && sha1sum' "md5sum $big && sha1sum $big" \
    -n 'openssl dgst' "openssl dgst -md5 $big && openssl dgst -sha1 $big" \
    -n rhash "rhash --md5 --sha1 $big"
fi

if [ "$which_case" = b ] || [ "$which_case" = all ]; then
  tree="$data/small"
  if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree"
    python3 - "$tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
for folder in range(100):
    path = os.path.join(root, f"d{folder:03d}")
    os.makedirs(path, exist_ok=True)
    for n in range(200):
        with open(os.path.join(path, f"f{n:03d}.bin"), "wb") as f:
            f.write(os.urandom(random.randint(0, 16 * 1024)))
open(os.path.join(root, ".complete"), "w").close()
PY
  fi
  find "$tree" -type f -name '*.bin' | sort >"$data/small.list"
  cat $(cat "$data/small.list") >/dev/null
  hyperfine --warmup 2 --runs 10 --export-markdown "$data/small-files.md" \
    -n ffp "$ffp --format md5sum -r $tree" \
    -n 'md5sum then sha1sum' "xargs -a $data/small.list md5sum >/dev/null && xargs -a $data/small.list sha1sum" \
    -n rhash "rhash -r --md5 --sha1 $tree" \
    -n hashdeep "hashdeep -r -c md5,sha1 $tree"
fi
