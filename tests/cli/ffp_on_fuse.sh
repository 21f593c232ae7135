#!/usr/bin/env bash
# ffp -r on a user-space file system (the slow-storage bed over a folder), as on sshfs or a
# mounted share: every file gets the digest md5sum gives it through the mount, in the walk's
# order, with nothing reported, in each reading mode; on a share several files are open at once
# and never more than it allows; a share that refuses opens past its own small limit still gives
# every file. Exits 77 (skipped) where FUSE cannot be mounted.
set -euo pipefail
ffp="$1"
bed="$2"
work="$(mktemp -d)"
point="$work/mount"
bed_pid=""
unmount() {
  if [ -n "$bed_pid" ]; then
    fusermount3 -u "$point" 2>/dev/null || true
    wait "$bed_pid" 2>/dev/null || true
    bed_pid=""
  fi
}
trap 'unmount; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

[ -c /dev/fuse ] || skip "no /dev/fuse"
command -v fusermount3 >/dev/null || skip "no fusermount3"

mkdir -p "$work/tree/资料 夹/深" "$work/tree/b" "$point"
printf 'abc' >"$work/tree/a.txt"
: >"$work/tree/empty.bin"
printf 'x' >"$work/tree/资料 夹/报告 1%#.txt"
printf '\xd6\xd0\xce\xc4' >"$work/tree/资料 夹/深/$(printf 'gbk\xd6\xd0.txt')"
head -c 3145729 /dev/urandom >"$work/tree/b/big.bin"  # a chunk and a byte
for n in $(seq 1 40); do head -c $((n * 997)) /dev/urandom >"$work/tree/b/s$n.bin"; done

# mount MODE OPTION...: mounts the bed over the tree; skips when mounting is not allowed here.
mount_bed() {
  "$bed" --root="$work/tree" --mode="$1" "${@:2}" "$point" -f 2>"$work/bed.err" &
  bed_pid=$!
  for _ in $(seq 100); do
    [ "$(stat -f -c %t "$point" 2>/dev/null)" = 65735546 ] && return 0
    kill -0 "$bed_pid" 2>/dev/null || { bed_pid=""; skip "the bed cannot mount: $(cat "$work/bed.err")"; }
    sleep 0.05
  done
  fail "the bed did not mount"
}

# The reference: md5sum of every file through the mount, in the byte order of the paths.
reference() {
  (cd "$point" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum)
}

# Each run: the bed's options, then --io, then -j (0: not given).
for run in "share --latency-ms=2 --max-open=16:auto:0" "share --latency-ms=2 --max-open=16:auto:2" \
  "share --latency-ms=0 --max-open=1000:ssd:0" "disk --mbps=2000 --seek-ms=0:hdd:0"; do
  IFS=: read -r bed_text io jobs <<<"$run"
  read -r -a bed_options <<<"$bed_text"
  mount_bed "${bed_options[@]}" --stats="$work/stats"
  expected="$(reference)"
  status=0
  job_options=()
  [ "$jobs" = 0 ] || job_options=(-j "$jobs")
  got="$(cd "$point" && "$ffp" "${job_options[@]}" --io "$io" --lower --format md5sum -r . \
    2>"$work/err")" || status=$?
  [ "$status" -eq 0 ] || fail "--io $io on ${bed_options[0]}: exit $status: $(head -3 "$work/err")"
  [ ! -s "$work/err" ] || fail "--io $io on ${bed_options[0]}: reported $(head -3 "$work/err")"
  [ "$got" = "$expected" ] || {
    diff <(echo "$expected") <(echo "$got") >&2
    fail "--io $io on ${bed_options[0]}: digests or order differ from md5sum's"
  }
  if [ "$io" = auto ]; then
    refused=$(awk '$1 == "refused_opens" { print $2 }' "$work/stats")
    peak=$(awk '$1 == "peak_open" { print $2 }' "$work/stats")
    # The share hears of a close after it returned, so an open may now and then overtake it
    # (and is tried again); a reading that ignored the limit would be refused most of the files.
    [ "$refused" -le 10 ] || fail "--io $io -j $jobs: $refused opens refused by the share's limit"
    # Round trips are waited out together: several files open at once, whatever the cores,
    # also with fewer threads than a share's readers (-j 2).
    [ "$peak" -ge 4 ] || fail "--io $io -j $jobs: at most $peak files open at once on a share"
  fi
  unmount
done

# A share that refuses opens past a limit of its own, far below the process's (EMFILE while 3
# files are open): whatever the reading mode or thread count, every file is read, as it would
# be alone, and nothing is reported.
for run in auto:0 ssd:0 net:0 hdd:0 auto:4 ssd:4; do
  IFS=: read -r io jobs <<<"$run"
  mount_bed share --latency-ms=1 --max-open=3 --stats="$work/stats"
  expected="$(reference)"
  status=0
  job_options=()
  [ "$jobs" = 0 ] || job_options=(-j "$jobs")
  got="$(cd "$point" && "$ffp" "${job_options[@]}" --io "$io" --lower --format md5sum -r . \
    2>"$work/err")" || status=$?
  what="--io $io -j $jobs on a share of 3 open files"
  [ "$status" -eq 0 ] || fail "$what: exit $status: $(head -3 "$work/err")"
  [ ! -s "$work/err" ] || fail "$what: reported $(head -3 "$work/err")"
  [ "$got" = "$expected" ] || {
    diff <(echo "$expected") <(echo "$got") >&2
    fail "$what: digests or order differ from md5sum's"
  }
  unmount
done
echo "ffp on FUSE: OK"
