#!/usr/bin/env bash
# Times ffp against common hashing tools, each table in one hyperfine run so that the ratios
# hold on a noisy machine, and prints the ratios of the medians:
#   (a) one 1 GiB file in the page cache, both digests, against `openssl dgst -md5` alone;
#   (b) 20,000 files of 0 to 16 KiB in 100 folders, both digests, against rhash;
#   (c) 200 files of 8 MiB, both digests, against rhash;
#   (d) -j 2 against -j 1 on (b) and (c), and ffp against a baseline ffp (an earlier build, run
#       with its defaults) on (a) and (b)
#       (TESSVAR_BASELINE_FFP=path/to/an/older/ffp; left out without it);
#   (e) the Qt window on (b) against ffp (bench/gui_scan.sh);
#   (f) peak resident memory of ffp on (a), (b) and a 100,000-file tree;
#   (g) `ffp --check` of a 20,000-line md5sum file over the files of (b), against md5sum -c.
# Usage: bench/scan_speed.sh [a|b|c|d|e|f|g|all]   (builds Release in build/release; data in
# $TESSVAR_BENCH_DIR, default /tmp/tessvar-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

which_case="${1:-all}"
wants() { [ "$which_case" = all ] || [ "$which_case" = "$1" ]; }
tools=(hyperfine jq)
[ "$which_case" = g ] || tools+=(rhash)  # the check case needs only md5sum beside ffp
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || {
    echo "installing $tool" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tool" >/dev/null
  }
done

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSVAR_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target ffp >/dev/null
ffp="$PWD/build/release/src/cli/ffp"
baseline="${TESSVAR_BASELINE_FFP:-}"

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-bench}"
mkdir -p "$data"

# tree DIR FOLDERS FILES-PER-FOLDER MAX-SIZE: random files of 0..MAX-SIZE bytes, made once.
tree() {
  [ -f "$1/.complete" ] && return
  rm -rf "$1"
  python3 - "$@" <<'PY'
import os, random, sys
root, folders, files, largest = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
random.seed(7)
for folder in range(folders):
    path = os.path.join(root, f"d{folder:03d}")
    os.makedirs(path, exist_ok=True)
    for n in range(files):
        with open(os.path.join(path, f"f{n:04d}.bin"), "wb") as f:
            f.write(os.urandom(random.randint(0, largest)))
open(os.path.join(root, ".complete"), "w").close()
PY
}

big="$data/big.bin"
if [ "$which_case" != g ] && { [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((1 << 30)) ]; }; then
  head -c $((1 << 30)) /dev/urandom >"$big"
fi
small="$data/small"
tree "$small" 100 200 16384
mid="$data/mid"
if [ "$which_case" != g ] && [ ! -f "$mid/.complete" ]; then
  rm -rf "$mid" && mkdir -p "$mid"
  for n in $(seq -f '%03g' 0 199); do head -c $((8 << 20)) /dev/urandom >"$mid/f$n.bin"; done
  touch "$mid/.complete"
fi

# median NAME JSON: the median time of one command of a hyperfine export.
median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

summary=()
if wants a || wants d; then
  cat "$big" >/dev/null
  extra=()
  [ -n "$baseline" ] && extra=(-n baseline "$baseline --format md5sum $big")
  hyperfine --warmup 1 --runs 5 --export-json "$data/a.json" \
    -n ffp "$ffp --format md5sum $big" \
    -n 'ffp -j 1' "$ffp -j 1 --format md5sum $big" \
    -n 'openssl dgst -md5' "openssl dgst -md5 $big" \
    -n rhash "rhash --md5 --sha1 $big" "${extra[@]}"
  summary+=("(a) 1 GiB: ffp / openssl md5 alone = $(ratio "$(median ffp "$data/a.json")" "$(median 'openssl dgst -md5' "$data/a.json")") (target <= 1.00); rhash / ffp = $(ratio "$(median rhash "$data/a.json")" "$(median ffp "$data/a.json")")")
  [ -n "$baseline" ] && summary+=("(d) 1 GiB: ffp time / baseline's = $(ratio "$(median ffp "$data/a.json")" "$(median baseline "$data/a.json")") (no slower: <= 1.03)")
fi
if wants b || wants d; then
  cat $(find "$small" -type f) >/dev/null
  extra=()
  [ -n "$baseline" ] && extra=(-n baseline "$baseline --format md5sum -r $small")
  hyperfine --warmup 2 --runs 10 --export-json "$data/b.json" \
    -n ffp "$ffp --format md5sum -r $small" \
    -n 'ffp -j 1' "$ffp -j 1 --format md5sum -r $small" \
    -n 'ffp -j 2' "$ffp -j 2 --format md5sum -r $small" \
    -n rhash "rhash -r --md5 --sha1 $small" "${extra[@]}"
  summary+=("(b) 20,000 small files: ffp files/s / rhash's = $(ratio "$(median rhash "$data/b.json")" "$(median ffp "$data/b.json")") (target >= 4.0)")
  summary+=("(b) 20,000 small files: ffp -j 1 files/s / rhash's = $(ratio "$(median rhash "$data/b.json")" "$(median 'ffp -j 1' "$data/b.json")") (target >= 2.5)")
  summary+=("(d) small files: -j 2 / -j 1 speed = $(ratio "$(median 'ffp -j 1' "$data/b.json")" "$(median 'ffp -j 2' "$data/b.json")") (target >= 1.8)")
  [ -n "$baseline" ] && summary+=("(d) small files: ffp time / baseline's = $(ratio "$(median ffp "$data/b.json")" "$(median baseline "$data/b.json")") (no slower: <= 1.03)")
fi
if wants c || wants d; then
  cat "$mid"/*.bin >/dev/null
  hyperfine --warmup 1 --runs 5 --export-json "$data/c.json" \
    -n ffp "$ffp --format md5sum -r $mid" \
    -n 'ffp -j 1' "$ffp -j 1 --format md5sum -r $mid" \
    -n 'ffp -j 2' "$ffp -j 2 --format md5sum -r $mid" \
    -n rhash "rhash -r --md5 --sha1 $mid"
  summary+=("(c) 200 files of 8 MiB: ffp bytes/s / rhash's = $(ratio "$(median rhash "$data/c.json")" "$(median ffp "$data/c.json")") (target >= 1.8)")
  summary+=("(d) 8 MiB files: -j 2 / -j 1 speed = $(ratio "$(median 'ffp -j 1' "$data/c.json")" "$(median 'ffp -j 2' "$data/c.json")") (target >= 1.8)")
fi
if wants e; then
  # The window scans the same tree as (b).
  touch "$data/small.complete"
  TESSVAR_BENCH_DIR="$data" bench/gui_scan.sh 5 | tee "$data/e.txt"
  summary+=("(e) $(grep '^median' "$data/e.txt")")
fi
if wants f; then
  huge="$data/huge"
  tree "$huge" 500 200 4096
  rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
  summary+=("(f) peak RSS: 1 GiB file $(($(rss "$ffp" --format md5sum "$big") / 1024)) MiB; 20,000 files $(($(rss "$ffp" --format md5sum -r "$small") / 1024)) MiB; 100,000 files $(($(rss "$ffp" --format md5sum -r "$huge") / 1024)) MiB (target <= 64)")
fi
if wants g; then
  find "$small" -type f -name '*.bin' | sort | xargs md5sum >"$data/small.md5"
  cat $(find "$small" -type f) >/dev/null
  hyperfine --warmup 2 --runs 10 --export-json "$data/g.json" \
    -n 'ffp --check' "$ffp --check --quiet $data/small.md5" \
    -n 'md5sum -c' "md5sum -c --quiet $data/small.md5"
  summary+=("(g) --check of 20,000 lines: ffp files/s / md5sum -c's = $(ratio "$(median 'md5sum -c' "$data/g.json")" "$(median 'ffp --check' "$data/g.json")") (target >= 2.0)")
fi
printf '%s\n' "${summary[@]}"
