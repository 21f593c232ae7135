#!/usr/bin/env bash
# Times ffp computing one digest alone against openssl's, on a 512 MiB file in the page cache:
# SHA-1 alone (--no-md5) against `openssl dgst -sha1`, SHA-256 alone (--no-md5 --no-sha1
# --sha256) against `openssl dgst -sha256`, and standard input the same way. Each table is one
# hyperfine run, so that the ratios hold on a noisy machine; prints the ratios of the median wall
# times and the mean CPU times (user + system). A digest that is off costs nothing: the target
# is ffp <= 1.10 x openssl's wall time.
# Usage: bench/single_digest_speed.sh   (TESSVAR_FFP=path/to/ffp to time a build of your own,
# else builds Release in build/release; data in $TESSVAR_BENCH_DIR, default /tmp/tessvar-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in hyperfine jq openssl; do
  command -v "$tool" >/dev/null || {
    echo "installing $tool" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tool" >/dev/null
  }
done

ffp="${TESSVAR_FFP:-}"
if [ -z "$ffp" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSVAR_TESTS=OFF >/dev/null
  cmake --build build/release -j"$(nproc)" --target ffp >/dev/null
  ffp="$PWD/build/release/src/cli/ffp"
fi

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-bench}"
mkdir -p "$data"
file="$data/half.bin"
if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -ne $((512 << 20)) ]; then
  head -c $((512 << 20)) /dev/urandom >"$file"
fi
cat "$file" >/dev/null

# field NAME KEY JSON: one figure of one command of a hyperfine export.
field() { jq -r --arg n "$1" --arg k "$2" '.results[] | select(.command == $n) | .[$k]' "$3"; }
cpu() { awk -v u="$(field "$1" user "$2")" -v s="$(field "$1" system "$2")" 'BEGIN { print u + s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
seconds() { awk -v a="$1" 'BEGIN { printf "%.3f s", a }'; }

summary=()
# table KIND FFP-FLAGS: ffp on the file and on standard input against openssl, in one run.
table() {
  local kind="$1" flags="$2" json="$data/single_$1.json"
  hyperfine --warmup 1 --runs 7 --export-json "$json" \
    -n "ffp $kind" "$ffp $flags --format bsd $file" \
    -n "ffp $kind stdin" "$ffp $flags --format bsd - <$file" \
    -n "openssl $kind" "openssl dgst -$kind $file" >&2
  local o_wall o_cpu
  o_wall="$(field "openssl $kind" median "$json")"
  o_cpu="$(cpu "openssl $kind" "$json")"
  for name in "ffp $kind" "ffp $kind stdin"; do
    local wall cpu_time
    wall="$(field "$name" median "$json")"
    cpu_time="$(cpu "$name" "$json")"
    summary+=("$name: wall $(seconds "$wall") / openssl's $(seconds "$o_wall") = $(ratio "$wall" "$o_wall") (target <= 1.10); CPU $(seconds "$cpu_time") / $(seconds "$o_cpu") = $(ratio "$cpu_time" "$o_cpu")")
  done
}
table sha1 "--no-md5"
table sha256 "--no-md5 --no-sha1 --sha256"
printf '%s\n' "${summary[@]}"
