#!/usr/bin/env bash
# Times ffp on storage that reads like a hard disk or a network share (bench/slow_storage_fs, a
# FUSE file system over a folder), each table in one hyperfine run, and prints the ratios of
# the medians:
#   (disk)  N files of 8 MiB (N = $TESSVAR_SLOW_DISK_FILES, default 200) on a disk that reads
#           one request at a time at $TESSVAR_SLOW_MBPS MB/s (150) and seeks $TESSVAR_SLOW_SEEK_MS
#           ms (8) to another file or place: ffp told hdd against ffp -j 1 and against ffp forced
#           to read every file at once (--io ssd). A FUSE mount says it is a user-space file
#           system, so auto reads it as a share; the disk is named with --io hdd.
#   (share) 2,000 files of 0 to 64 KiB in 20 folders on a share with 1 ms per open and per
#           read that refuses more than $TESSVAR_SLOW_MAX_OPEN (32) open files: ffp (auto)
#           against rhash --md5 --sha1; the peak of open files of each program.
# Both check the digests against md5sum of the folder under the mount, and that no open was
# refused. Usage: bench/slow_storage.sh [disk|share|all]   (needs /dev/fuse and fusermount3;
# builds Release in build/release; data in $TESSVAR_BENCH_DIR, default /tmp/tessvar-bench)
set -euo pipefail
cd "$(dirname "$0")/.."

which_case="${1:-all}"
wants() { [ "$which_case" = all ] || [ "$which_case" = "$1" ]; }
for tool in hyperfine jq rhash fusermount3; do
  command -v "$tool" >/dev/null || { echo "slow_storage.sh: $tool is missing" >&2; exit 1; }
done
[ -c /dev/fuse ] || { echo "slow_storage.sh: /dev/fuse is missing" >&2; exit 1; }

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTESSVAR_TESTS=OFF -DTESSVAR_BENCH=ON \
  >/dev/null
cmake --build build/release -j"$(nproc)" --target ffp slow_storage_fs >/dev/null
ffp="$PWD/build/release/src/cli/ffp"
bed="$PWD/build/release/bench/slow_storage_fs"

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-bench}"
disk_files="${TESSVAR_SLOW_DISK_FILES:-200}"
mbps="${TESSVAR_SLOW_MBPS:-150}"
seek_ms="${TESSVAR_SLOW_SEEK_MS:-8}"
max_open="${TESSVAR_SLOW_MAX_OPEN:-32}"
mounts="$data/slow-mounts"
mkdir -p "$mounts"

mounted=()
unmount_all() {
  for point in "${mounted[@]}"; do fusermount3 -u "$point" 2>/dev/null || true; done
  mounted=()
}
trap unmount_all EXIT

# mount_bed NAME FOLDER OPTION...: mounts FOLDER at $mounts/NAME; waits until it is there.
mount_bed() {
  local point="$mounts/$1" folder="$2"
  shift 2
  mkdir -p "$point"
  fusermount3 -u "$point" 2>/dev/null || true
  "$bed" --root="$folder" "$@" "$point" -f 2>/dev/null &
  mounted+=("$point")
  for _ in $(seq 100); do
    [ "$(stat -f -c %t "$point")" = 65735546 ] && return 0
    sleep 0.05
  done
  echo "slow_storage.sh: the bed did not mount at $point" >&2
  exit 1
}

# digests_match FOLDER MOUNT: ffp's MD5s of every file under MOUNT equal md5sum's of FOLDER.
digests_match() {
  local folder="$1" point="$2" io="$3"
  diff <(cd "$point" && "$ffp" --io "$io" --lower --format md5sum -r . | grep -v "/.complete$" | sort) \
    <(cd "$folder" && find . -type f ! -name .complete -print0 | xargs -0 md5sum | sort) \
    >/dev/null
}

median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
stat_of() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

summary=()
if wants disk; then
  tree="$data/slow-disk-$disk_files"
  if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree" && mkdir -p "$tree"
    for n in $(seq -f '%03g' 1 "$disk_files"); do
      head -c $((8 << 20)) /dev/urandom >"$tree/f$n.bin"
    done
    touch "$tree/.complete"
  fi
  cat "$tree"/*.bin >/dev/null  # the bed's costs are its own: the folder under it is in memory
  mount_bed disk "$tree" --mode=disk --mbps="$mbps" --seek-ms="$seek_ms"
  point="$mounts/disk"
  digests_match "$tree" "$point" hdd && check=same || check=DIFFERENT
  hyperfine --warmup 1 --runs 3 --export-json "$data/slow-disk.json" \
    -n 'ffp --io hdd' "$ffp --io hdd --format md5sum -r $point" \
    -n 'ffp -j 1' "$ffp -j 1 --format md5sum -r $point" \
    -n 'ffp --io ssd' "$ffp --io ssd --format md5sum -r $point"
  json="$data/slow-disk.json"
  summary+=("(disk) $disk_files files of 8 MiB, ${mbps} MB/s, ${seek_ms} ms seeks: digests vs md5sum: $check")
  summary+=("(disk) ffp --io hdd time / ffp -j 1's = $(ratio "$(median 'ffp --io hdd' "$json")" "$(median 'ffp -j 1' "$json")") (target <= 1.10)")
  summary+=("(disk) ffp --io ssd time / ffp --io hdd's = $(ratio "$(median 'ffp --io ssd' "$json")" "$(median 'ffp --io hdd' "$json")") (target >= 2.0)")
  unmount_all
fi
if wants share; then
  tree="$data/slow-share"
  if [ ! -f "$tree/.complete" ]; then
    rm -rf "$tree"
    python3 - "$tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(11)
for folder in range(20):
    path = os.path.join(root, f"d{folder:02d}")
    os.makedirs(path, exist_ok=True)
    for n in range(100):
        with open(os.path.join(path, f"f{n:03d}.bin"), "wb") as f:
            f.write(os.urandom(random.randint(0, 65536)))
open(os.path.join(root, ".complete"), "w").close()
PY
  fi
  cat $(find "$tree" -type f) >/dev/null
  share_opts=(--mode=share --latency-ms=1 --max-open="$max_open")
  # The peak of open files of each program, each on a fresh mount.
  peaks=()
  for run in "ffp:$ffp --format md5sum -r" "ffp --io ssd:$ffp --io ssd --format md5sum -r" \
    "rhash:rhash --md5 --sha1 -r"; do
    name="${run%%:*}"
    mount_bed share "$tree" "${share_opts[@]}" --stats="$data/slow-share.stats"
    ${run#*:} "$mounts/share" >/dev/null 2>&1 || true
    peaks+=("$name $(stat_of peak_open "$data/slow-share.stats") open at most, $(stat_of refused_opens "$data/slow-share.stats") refused")
    unmount_all
  done
  mount_bed share "$tree" "${share_opts[@]}" --stats="$data/slow-share.stats"
  point="$mounts/share"
  digests_match "$tree" "$point" auto && check=same || check=DIFFERENT
  hyperfine --warmup 1 --runs 5 --export-json "$data/slow-share.json" \
    -n ffp "$ffp --format md5sum -r $point" \
    -n 'ffp -j 4' "$ffp -j 4 --format md5sum -r $point" \
    -n rhash "rhash --md5 --sha1 -r $point"
  json="$data/slow-share.json"
  summary+=("(share) 2,000 files of 0-64 KiB, 1 ms per open and read, limit $max_open open: digests vs md5sum: $check; over the whole run $(stat_of peak_open "$data/slow-share.stats") open at most, $(stat_of refused_opens "$data/slow-share.stats") refused")
  summary+=("(share) peaks, one run each: $(IFS=';'; echo "${peaks[*]}")")
  summary+=("(share) ffp files/s / rhash's = $(ratio "$(median rhash "$json")" "$(median ffp "$json")") (target >= 4.0); ffp -j 4 files/s / rhash's = $(ratio "$(median rhash "$json")" "$(median 'ffp -j 4' "$json")")")
  unmount_all
fi
printf '%s\n' "${summary[@]}"
