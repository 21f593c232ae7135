#!/usr/bin/env bash
# Times a scan of 20,000 small files (0 to 16 KiB in 100 folders) through the desktop program's
# window against the same scan through ffp, several runs each after a warm-up, and prints the
# ratio of the medians (the window must stay within 1.3 times ffp). Then times rebuildTextView
# over 100,000 rows (it must stay under a second). With $TESSVAR_HEARTBEAT_DIR set (a folder of
# many tiny files, e.g. a million in /dev/shm), scans, sorts, copies and clears them through
# the window with a 10 ms heartbeat on the GUI thread and prints the longest stall and the peak
# memory of each step. Runs on Qt's offscreen platform.
# Usage: bench/gui_scan.sh [RUNS]   (data in $TESSVAR_BENCH_DIR or /tmp/tessvar-gui-bench; builds
# in $TESSVAR_BUILD_DIR, default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
export QT_QPA_PLATFORM=offscreen

build="${TESSVAR_BUILD_DIR:-build/release}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSVAR_QT=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target ffp tessvar_gui_driver >/dev/null
ffp="$PWD/$build/src/cli/ffp"
driver="$PWD/$build/src/app/qt/tessvar_gui_driver"

data="${TESSVAR_BENCH_DIR:-/tmp/tessvar-gui-bench}/small"
if [ ! -f "$data.complete" ]; then
  echo "writing 20,000 files to $data"
  rm -rf "$data"
  RANDOM=20000
  for d in $(seq -f '%03g' 0 99); do
    mkdir -p "$data/d$d"
    for f in $(seq -f '%03g' 0 199); do
      head -c $(((RANDOM * 32768 + RANDOM) % 16385)) /dev/urandom >"$data/d$d/f$f.bin"
    done
  done
  touch "$data.complete"
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "ffp: warm-up and $runs runs"
"$ffp" --format md5sum -r "$data" >/dev/null
ffp_times=()
for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$ffp" --format md5sum -r "$data" >/dev/null
  end=$(date +%s.%N)
  ffp_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  echo "ffp ${ffp_times[-1]} s"
done

echo "window: warm-up and $runs runs (drop of every file, until the status bar says done)"
window_times=()
while read -r kind files _ seconds _; do
  echo "$kind $files files $seconds s"
  [ "$kind" = window ] && window_times+=("$seconds")
done < <("$driver" bench "$data" "$runs" 2>/dev/null)

ffp_median=$(printf '%s\n' "${ffp_times[@]}" | median)
window_median=$(printf '%s\n' "${window_times[@]}" | median)
ratio=$(awk -v w="$window_median" -v f="$ffp_median" 'BEGIN { print w / f }')
printf 'median: window %.3f s, ffp %.3f s, ratio %.2f (limit 1.30)\n' \
  "$window_median" "$ffp_median" "$ratio"

"$driver" textview 100000 2>/dev/null

if [ -n "${TESSVAR_HEARTBEAT_DIR:-}" ]; then
  echo "heartbeat over every file under $TESSVAR_HEARTBEAT_DIR (stall limit 100 ms)"
  "$driver" heartbeat "$TESSVAR_HEARTBEAT_DIR" 2>/dev/null
fi
