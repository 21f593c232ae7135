#!/usr/bin/env bash
# Times the engine with SHA-256 beside MD5 and SHA-1 against common tools, each table in one
# hyperfine run so that the ratios hold on a noisy machine, and prints the ratios of the medians:
#   (a) one 1 GiB file in the page cache, all three digests, against `openssl dgst -md5` alone;
#   (b) 20,000 files of 0 to 16 KiB in 100 folders, all three digests, against
#       `rhash --md5 --sha1 --sha256`, and SHA-256 alone against sha256sum;
#   (c) MD5 and SHA-1 with the SHA-256 box off against a baseline ffp (an earlier build, run with
#       its defaults: TESSVAR_BASELINE_FFP=path/to/ffp; left out without it) on (a) and (b).
# ffp does the work, with its output thrown away as the other tools' is. Data as in
# bench/scan_speed.sh ($TESSVAR_BENCH_DIR, default /tmp/tessvar-bench).
# Usage: bench/engine_sha256_speed.sh [a|b|c|all]
set -euo pipefail
cd "$(dirname "$0")/.."

which_case="${1:-all}"
wants() { [ "$which_case" = all ] || [ "$which_case" = "$1" ]; }
for tool in hyperfine jq rhash; do
  command -v "$tool" >/dev/null || {
    echo "installing $tool" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tool" >/dev/null
  }
done

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSVAR_TESTS=OFF \
  -DTESSVAR_BENCH=ON >/dev/null
cmake --build build/release -j"$(nproc)" --target ffp >/dev/null
ffp="$PWD/build/release/src/cli/ffp"
baseline="${TESSVAR_BASELINE_FFP:-}"

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-bench}"
mkdir -p "$data"
big="$data/big.bin"
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((1 << 30)) ]; then
  head -c $((1 << 30)) /dev/urandom >"$big"
fi
small="$data/small"
if [ ! -f "$small/.complete" ]; then
  rm -rf "$small"
  python3 - "$small" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
for folder in range(100):
    path = os.path.join(root, f"d{folder:03d}")
    os.makedirs(path, exist_ok=True)
    for n in range(200):
        with open(os.path.join(path, f"f{n:04d}.bin"), "wb") as f:
            f.write(os.urandom(random.randint(0, 16384)))
open(os.path.join(root, ".complete"), "w").close()
PY
fi
find "$small" -type f -name '*.bin' | sort >"$data/small.list"
cat "$big" >/dev/null
cat "$small"/*/* >/dev/null

# ratio JSON A B: median of command A over median of command B.
ratio() { jq -r --argjson a "$2" --argjson b "$3" \
  '(.results[$a].median / .results[$b].median * 1000 | round / 1000)' "$1"; }

if wants a; then
  hyperfine -N -w 2 -r 10 --output=null --export-json "$data/sha256_a.json" \
    "$ffp --sha256 $big" "openssl dgst -md5 $big"
  echo "(a) 1 GiB, all three / openssl md5: $(ratio "$data/sha256_a.json" 0 1) (target <= 1.05)"
fi
if wants b; then
  hyperfine -w 1 -r 10 --output=null --export-json "$data/sha256_b.json" \
    "$ffp --sha256 -r $small" \
    "rhash -r --md5 --sha1 --sha256 $small" \
    "$ffp --no-md5 --no-sha1 --sha256 --format sha256sum -r $small" \
    "xargs -a $data/small.list -d '\\n' sha256sum"
  echo "(b) 20,000 files, rhash / all three: $(ratio "$data/sha256_b.json" 1 0) (target >= 3.0)"
  echo "(b) 20,000 files, sha256sum / SHA-256 alone: $(ratio "$data/sha256_b.json" 3 2) (target >= 4.0)"
fi
if wants c && [ -n "$baseline" ]; then
  hyperfine -N -w 2 -r 10 --output=null --export-json "$data/sha256_c.json" \
    "$ffp --format md5sum $big" "$baseline --format md5sum $big" \
    "$ffp --format md5sum -r $small" "$baseline --format md5sum -r $small"
  echo "(c) 1 GiB, MD5+SHA-1, this / baseline: $(ratio "$data/sha256_c.json" 0 1) (target <= 1.03)"
  echo "(c) 20,000 files, MD5+SHA-1, this / baseline: $(ratio "$data/sha256_c.json" 2 3) (target <= 1.03)"
fi
