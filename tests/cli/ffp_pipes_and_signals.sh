#!/usr/bin/env bash
# ffp's output arrives in whole lines only: several ffp writing into one pipe never split each
# other's lines, a stop signal ends the run between lines (status 130 or 143), and a failed
# output stops the run at once. Moments are caught by what the process is doing
# (/proc/PID/syscall), never by sleeping and hoping.
set -uo pipefail
ffp="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Names of many lengths, so that lines and batches end at every offset.
mkdir files
for i in $(seq 1 400); do
  name="files/f$i-$(printf '%*s' $((i % 97)) '' | tr ' ' x).txt"
  printf 'data %d\n' "$i" >"$name"
done
find files -type f | LC_ALL=C sort >list.txt
xargs -d '\n' md5sum <list.txt | LC_ALL=C sort >want.txt

# Only whole lines of ffp's md5sum layout, and as many as `want` has, or fewer when cut short.
whole_lines() {  # file what
  local file="$1" what="$2"
  [ ! -s "$file" ] || [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] ||
    fail "$what: the output ends inside a line"
  if grep -qvE '^[0-9a-f]{32}  files/f[0-9]+-x*\.txt$' "$file"; then
    fail "$what: a line that is not whole: $(grep -vE '^[0-9a-f]{32}  files/f[0-9]+-x*\.txt$' "$file" | head -1)"
  fi
}

# --- Four ffp at once into one pipe --------------------------------------------------------
for run in $(seq 1 10); do
  xargs -d '\n' -n 40 -P 4 "$ffp" --format md5sum <list.txt | cat >got.txt
  whole_lines got.txt "xargs -P4, run $run"
  LC_ALL=C sort got.txt | cmp -s - want.txt || fail "xargs -P4, run $run: not every file once"
done

# --- Lines longer than a pipe takes in one piece, from four ffp at once into one pipe -------
# JSON lines of 5 to 20 KiB (long names that are not UTF-8, in deep folders). Whether or not the
# writers meet, every line must arrive whole, once, with the digests hashlib gives.
python3 - <<'PY'
import os, random
rng = random.Random(7)
def name(length):  # bytes 0x80 to 0xFF: never UTF-8 on their own
    return bytes(rng.randrange(0x80, 0x100) for _ in range(length))
folders = [name(250) for _ in range(10)]
for i in range(600):
    folder = os.path.join(b"long", *folders[: 4 + i % 7])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name(180) + b"%d" % i), "wb") as f:
        f.write(rng.randbytes(i % 300))
PY
cat >check_long.py <<'PY'
import hashlib, json, os, sys
data = open(sys.argv[1], "rb").read()
assert data.endswith(b"\n"), "the output ends inside a line"
want = set()
for top, _, names in os.walk(b"long"):
    want.update(os.path.join(top, n) for n in names)
seen, sizes = set(), []
for number, line in enumerate(data[:-1].split(b"\n"), 1):
    sizes.append(len(line))
    try:
        row = json.loads(line.decode("utf-8"))
        path = bytes.fromhex(row["path_bytes"])
    except Exception as error:
        sys.exit(f"line {number} is not whole ({len(line)} bytes): {error}: {line[:80]!r}...")
    content = open(path, "rb").read()
    assert row["md5"] == hashlib.md5(content).hexdigest().upper(), (number, row["md5"])
    assert row["sha1"] == hashlib.sha1(content).hexdigest().upper(), (number, row["sha1"])
    assert path not in seen, f"line {number}: a file twice"
    seen.add(path)
assert seen == want, f"{len(want - seen)} files without a line"
assert 5 * 1024 <= min(sizes) and max(sizes) <= 20 * 1024, (min(sizes), max(sizes))
PY
for run in 1 2 3; do
  find long -type f -print0 | xargs -0 -n 20 -P 4 "$ffp" --format json | cat >long.json
  python3 check_long.py long.json || fail "xargs -P4, lines over 4 KiB, run $run"
done

# syscall_of PID: the number of the system call the main thread waits in, and its first argument.
syscall_of() { cut -d' ' -f1,2 "/proc/$1/syscall" 2>/dev/null; }
wait_for_syscall() {  # pid "number fd"
  for _ in $(seq 1 2000); do
    [ "$(syscall_of "$1")" = "$2" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
read_nr=$(printf '%d' 0)   # read(2) and write(2) on x86-64; other machines skip these cases
write_nr=$(printf '%d' 1)
if [ "$(uname -m)" = x86_64 ] && [ -r /proc/self/syscall ]; then
  mapfile -t paths <list.txt
  # --- A signal while ffp waits for the data of "-": it ends at once, after whole lines -----
  for signal in INT TERM; do
    want_status=$([ $signal = INT ] && echo 130 || echo 143)
    rm -f in.fifo && mkfifo in.fifo
    "$ffp" --format md5sum "${paths[@]}" - <in.fifo >got.txt 2>err.txt &
    pid=$!
    exec 3>in.fifo  # held open and never written: ffp waits in its read of standard input
    if wait_for_syscall "$pid" "$read_nr 0x0"; then
      kill -$signal "$pid"
      wait "$pid"
      status=$?
      [ "$status" -eq "$want_status" ] || fail "SIG$signal while reading -: status $status"
      [ -s got.txt ] || fail "SIG$signal while reading -: the rows before it were not written"
      whole_lines got.txt "SIG$signal while reading -"
    else
      fail "SIG$signal: ffp never waited for standard input"
      kill "$pid" 2>/dev/null
    fi
    exec 3>&-
  done

  # --- A signal while ffp waits in a write to a full pipe: the batch goes out whole first -----
  for signal in TERM INT; do
    want_status=$([ $signal = INT ] && echo 130 || echo 143)
    rm -f out.fifo && mkfifo out.fifo
    for _ in $(seq 1 8); do cat list.txt; done >long-list.txt  # more than a pipe holds
    "$ffp" --format md5sum --files-from long-list.txt >out.fifo 2>err.txt &
    pid=$!
    exec 4<out.fifo  # opened and not read until ffp waits in a write
    if wait_for_syscall "$pid" "$write_nr 0x1"; then
      kill -$signal "$pid"
      cat <&4 >got.txt
      wait "$pid"
      status=$?
      [ "$status" -eq "$want_status" ] || fail "SIG$signal in a write: status $status"
      whole_lines got.txt "SIG$signal in a write"
      [ "$(wc -l <got.txt)" -lt 3200 ] || fail "SIG$signal in a write: the run went on to its end"
    else
      fail "SIG$signal: ffp never waited in a write"
      kill "$pid" 2>/dev/null
    fi
    exec 4<&-
  done
fi

# --- A failed output stops the run: the file listed last is never opened --------------------
if [ "$(id -u)" -eq 0 ]; then
  printf 'locked' >locked.txt
  chmod 000 locked.txt
  (for _ in $(seq 1 20); do cat list.txt; done; echo locked.txt) >to-full.txt
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    "$ffp" --format md5sum --files-from to-full.txt >/dev/full 2>err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "/dev/full: status $status, expected 1"
  grep -q 'write error: No space left on device' err.txt || fail "/dev/full: $(cat err.txt)"
  ! grep -q 'locked.txt' err.txt || fail "/dev/full: the run went on after the output failed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ffp pipes and signals: all cases behaved"
