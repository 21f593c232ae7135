#!/usr/bin/env bash
# ffp on a small tree of real files: its md5sum and sha1sum output must pass md5sum -c and
# sha1sum -c, its digests must equal theirs, and its exit statuses must tell what happened.
set -euo pipefail
ffp="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir -p tree/sub/deeper tree/empty-folder
printf 'abc' >tree/a.txt
: >tree/empty.bin
head -c 7340033 /dev/urandom >tree/sub/big.bin  # two 3 MiB chunks and a byte
printf 'x' >'tree/sub/with space.txt'
printf 'y' >'tree/sub/deeper/文件.txt'
printf 'z' >'tree/back\slash.txt'
ln -s a.txt tree/link-to-a
ln -s ../tree tree/sub/loop  # a link back up must not lead the walk in a loop

fail() { echo "FAIL: $*" >&2; exit 1; }

"$ffp" -r --format md5sum tree >md5.txt
"$ffp" -r --format sha1sum tree >sha1.txt
md5sum -c --quiet md5.txt || fail "md5sum -c"
sha1sum -c --quiet sha1.txt || fail "sha1sum -c"

expected_md5="$(find tree -type f -o -type l | LC_ALL=C sort | while read -r f; do if [ -f "$f" ]; then md5sum "$f" | sed 's/^\\//; s/ .*//'; fi; done | sort)"
got_md5="$(sed 's/^\\//; s/ .*//' md5.txt | sort)"
[ "$expected_md5" = "$got_md5" ] || { diff <(echo "$expected_md5") <(echo "$got_md5") >&2; fail "digests differ from md5sum's"; }

files=$(wc -l <md5.txt)
[ "$files" -eq 7 ] || fail "expected 7 files (link to a file included, loop not followed), got $files"

# A tree far deeper than the open-file limit (1,500 levels under ulimit -n 32): the walk holds a
# few folders open, not one a level, and comes back up to each level for the files named after
# its folder, so every file is found, with md5sum's digests, and nothing is told.
python3 - <<'PY'
import os
path = "deep"
for level in range(1, 1501):
    path += "/d"
    os.makedirs(path)
    if level % 100 == 0 or level > 1495:
        for name in ("a", "f"):  # one before the folder "d", one after it
            with open(f"{path}/{name}{level}", "w") as f:
                f.write(f"level {level} {name}\n")
PY
(ulimit -n 32 && exec "$ffp" -r --format md5sum deep) >deep.txt 2>deep-err.txt ||
  fail "1,500 levels under ulimit -n 32: status $?, $(head -c 300 deep-err.txt)"
[ ! -s deep-err.txt ] || fail "1,500 levels: $(head -c 300 deep-err.txt)"
find deep -type f -print0 | xargs -0 md5sum | LC_ALL=C sort >deep-want.txt
[ "$(wc -l <deep-want.txt)" -eq 38 ] || fail "the deep tree has $(wc -l <deep-want.txt) files"
LC_ALL=C sort deep.txt | cmp -s - deep-want.txt ||
  fail "1,500 levels: $(LC_ALL=C sort deep.txt | diff - deep-want.txt | head -c 600)"
rm -rf deep

# A folder that the walk closed on its way down, swapped for a link out of the tree before the
# walk comes back up to it: it is told as replaced, and nothing beyond the link is listed. gdb
# holds ffp at the walk's second opening of the folder (on x86-64, where gdb is at hand).
if [ "$(uname -m)" = x86_64 ] && command -v gdb >/dev/null; then
  mkdir -p swap/outside "swap/root/x$(printf '/d%.0s' $(seq 1 20))"
  echo outside >swap/outside/zz
  echo inside >swap/root/x/zz  # named after the folder "d": taken after the walk comes back
  echo top >swap/root/a
  cat >swap.gdb <<'GDB'
set breakpoint pending on
break openat if *(char*)$rsi == 'x' && *((char*)$rsi + 1) == 0
ignore 1 1
commands 1
  silent
  shell mv swap/root/x swap/x-before && ln -s ../outside swap/root/x
  continue
end
run -r --format md5sum swap/root >swap.txt 2>swap-err.txt
GDB
  gdb -q -batch -x swap.gdb "$ffp" >gdb.txt 2>&1 || true
  if [ -f swap-err.txt ]; then
    [ -L swap/root/x ] || fail "the walk never opened swap/root/x again"
    grep -q '^ffp: swap/root/x: replaced since its folder was listed$' swap-err.txt ||
      fail "swapped folder: $(cat swap-err.txt)"
    ! grep -q "$(md5sum <swap/outside/zz | cut -c1-32)" swap.txt || fail "read through the link"
    [ "$(cat swap.txt)" = "$(md5sum swap/root/a)" ] || fail "swapped folder: $(cat swap.txt)"
  else
    echo "gdb could not run ffp: the swapped-folder case is passed over" >&2
  fi
  rm -rf swap
fi

# Uppercase by default in the text view, lowercase with --lower.
# (Into files first: under pipefail a grep -q that stops early kills its writer.)
"$ffp" tree/a.txt >upper.txt
grep -q '900150983CD24FB0D6963F7D28E17F72' upper.txt || fail "uppercase MD5 line"
"$ffp" --lower tree/a.txt >lower.txt
grep -q 'a9993e364706816aba3e25717850c26c9cd0d89d' lower.txt || fail "--lower"

# Sorted by size, descending: the big file first.
first=$("$ffp" -r --format md5sum --sort size:desc tree | head -1)
case "$first" in *big.bin) ;; *) fail "--sort size:desc put $first first" ;; esac

# Every way of reading gives the same rows in the same order, also with --check.
for io in auto ssd hdd net; do
  "$ffp" -r --io "$io" --format md5sum tree | cmp -s - md5.txt || fail "--io $io changed the rows"
  "$ffp" --io "$io" --check --quiet md5.txt || fail "--io $io --check"
done

# Lists of paths: one per line, or NUL-separated as find -print0 writes them (a name may then
# hold a line feed); "-" reads the list from standard input.
printf '%s\n' tree/a.txt tree/empty.bin | "$ffp" --format md5sum --files-from - >stdin.txt
[ "$(wc -l <stdin.txt)" -eq 2 ] || fail "--files-from -"
printf 'n' >$'tree/new\nline.txt'
find tree -type f -print0 | "$ffp" --format md5sum --files0-from - >nul.txt
find tree -type f -print0 | xargs -0 md5sum >nul-want.txt
[ "$(LC_ALL=C sort nul.txt)" = "$(LC_ALL=C sort nul-want.txt)" ] ||
  { diff <(LC_ALL=C sort nul-want.txt) <(LC_ALL=C sort nul.txt) >&2; fail "--files0-from -"; }
find tree -type f -print0 >list0
"$ffp" --format md5sum --files0-from list0 >nul-file.txt
cmp -s nul.txt nul-file.txt || fail "--files0-from FILE"
rm $'tree/new\nline.txt'
# A NUL-separated list given to --files-from is refused before anything is read or written, and
# the refusal names --files0-from: taken as lines it would name one file by the whole list.
# Also when the first NUL comes long after good lines, and before the CSV header.
for _ in $(seq 1 8000); do echo tree/a.txt; done >late-nul.txt  # past the first 64 KiB read
printf 'tree/empty.bin\0tree/a.txt\0' >>late-nul.txt
for case in "list0 md5sum" "late-nul.txt md5sum" "late-nul.txt csv" "- md5sum"; do
  read -r list format <<<"$case"
  set +e
  "$ffp" --format "$format" --files-from "$list" <list0 >refused.txt 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 2 ] && [ ! -s refused.txt ] && [ "$(wc -l <err.txt)" -eq 1 ] &&
    grep -q -- '--files0-from' err.txt ||
    fail "NUL bytes in --files-from $list ($format): status $status, $(head -c 300 refused.txt err.txt)"
done

# "-" is the data on standard input, as md5sum and sha1sum read it, among other operands.
for tool in md5sum sha1sum; do
  for operands in "tree/a.txt - tree/empty.bin" "- tree/a.txt" "tree/a.txt tree/empty.bin -" "- -"; do
    # shellcheck disable=SC2086
    got="$(head -c 100000 tree/sub/big.bin | "$ffp" --format "$tool" $operands)"
    # shellcheck disable=SC2086
    want="$(head -c 100000 tree/sub/big.bin | "$tool" $operands)"
    [ "$got" = "$want" ] || fail "$tool of $operands: $got"
  done
done
printf 'abc' | "$ffp" --format json - >stdin.json
python3 - stdin.json <<'PY' || fail "the row of -"
import json, sys
row = json.loads(open(sys.argv[1]).read())
assert row["name"] == "-" and row["path"] == "-" and row["size"] == 3, row
assert row["md5"] == "900150983CD24FB0D6963F7D28E17F72" and row["mtime"] is None, row
PY

# Sorted by size and by time: checked against the order stat gives.
touch -d '2024-10-01 10:00:00' tree/a.txt
touch -d '2024-09-30 09:05:00' tree/empty.bin
touch -d '2024-10-01 09:05:00' 'tree/sub/with space.txt'
touch -d '1969-07-20 20:17:00' 'tree/back\slash.txt'
for key in size time; do
  for way in asc desc; do
    "$ffp" -r --format json --sort "$key:$way" tree | python3 -c '
import json, os, sys
key, way = sys.argv[1], sys.argv[2]
rows = [json.loads(line) for line in sys.stdin]
got = [r["path"] for r in rows]
stat = (lambda p: os.stat(p).st_size) if key == "size" else (lambda p: int(os.stat(p).st_mtime))
values = [stat(p) for p in got]
assert values == sorted(values, reverse=(way == "desc")), (key, way, list(zip(got, values)))
' "$key" "$way" || fail "--sort $key:$way"
  done
done

# A time before 1970 in local time is a true time in JSON, not null.
touch -d @0 epoch.txt
mtime="$(TZ=America/Los_Angeles "$ffp" --format json epoch.txt | python3 -c 'import json,sys; print(json.load(sys.stdin)["mtime"])')"
[ "$mtime" = "1969-12-31T16:00:00-08:00" ] || fail "epoch 0 west of UTC: $mtime"

# CSV is UTF-8 whatever the name's bytes, and distinct names stay distinct.
printf 'g' >"$(printf '\xce\xc4').txt"
printf 'h' >"$(printf '\xef\xbf\xbdCE').txt"
"$ffp" --format csv "$(printf '\xce\xc4').txt" "$(printf '\xef\xbf\xbdCE').txt" >names.csv
python3 - names.csv <<'PY' || fail "CSV names"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", errors="strict", newline="")))
names = [r[0] for r in rows[1:]]
assert len(names) == 2 and len(set(names)) == 2, names
PY
"$ffp" -c --strict names.csv >/dev/null || fail "CSV names do not verify"

# Files whose looked-up size is not what a read gives (procfs, sysfs) are read as md5sum reads
# them, not told as changed.
for special in /proc/version /sys/kernel/mm/transparent_hugepage/enabled; do
  [ -r "$special" ] || continue
  got="$("$ffp" --format md5sum "$special")" || fail "$special: status $?"
  [ "$got" = "$(md5sum "$special")" ] || fail "$special: $got"
done

# A file in a folder that may not be searched names the true reason. Root searches every
# folder, so as root the check runs as an unprivileged user.
mkdir -p locked && printf 'l' >locked/f && chmod 000 locked
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
  chmod 755 "$work"
  # Only where that user may run this build of ffp (a build under /root is not).
  if runuser -u nobody -- "$ffp" --version >/dev/null 2>&1; then as_user=(runuser -u nobody --); fi
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
  set +e
  "${as_user[@]}" "$ffp" locked/f >/dev/null 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 1 ] && grep -q 'locked/f: Permission denied' err.txt ||
    fail "file in an unsearchable folder: status $status, $(cat err.txt)"
fi
chmod 755 locked

# Exit statuses: a missing path is 1, a usage error 2.
set +e
"$ffp" tree/a.txt missing.txt >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "missing path must give status 1"
grep -q 'missing.txt' err.txt || fail "the error names the path"
"$ffp" --format nonsense tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "usage error must give status 2"
"$ffp" --sort colour tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad --sort must give status 2"
# A layout made of a digest that is switched off is a usage error, not empty output.
for args in "--format kelm --no-md5" "--format md5sum --no-md5" "--format sha1sum --no-sha1" \
  "--format bsd --no-md5 --no-sha1"; do
  # shellcheck disable=SC2086
  out="$("$ffp" $args tree/a.txt 2>err.txt)"
  [ $? -eq 2 ] && [ -z "$out" ] && grep -q 'needs' err.txt || fail "$args: $(cat err.txt)"
done
"$ffp" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no PATH must give status 2"
"$ffp" --files-from - - </dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "standard input as both list and data must give status 2"
# Every failing operand is named, each once.
mapfile -t many < <(for i in $(seq 1 200); do echo "gone-$i.txt"; done)
"$ffp" "${many[@]}" >/dev/null 2>err.txt
[ $? -eq 1 ] && [ "$(grep -c 'gone-.*: No such file or directory' err.txt)" -eq 200 ] ||
  fail "200 failing operands: $(wc -l <err.txt) messages"
for i in $(seq 1 200); do echo tree/a.txt; done >same.txt
chmod 000 tree/a.txt
if ! cat tree/a.txt >/dev/null 2>&1; then
  "$ffp" --files-from same.txt >/dev/null 2>err.txt
  [ "$(grep -c 'a.txt: Permission denied' err.txt)" -eq 200 ] || fail "one file listed 200 times"
fi
chmod 644 tree/a.txt
# Under a memory limit ffp says so and ends with status 1, never an abort and never a wait for
# a path whose reading thread ran out of memory (the limits between 25 and 40 MB hit the threads
# half-way through a step). (A sanitized build reserves more address space than any such limit
# leaves.)
sanitized=$(ldd "$ffp" 2>/dev/null | grep -cE 'lib(a|t|ub)san' || true)
[ "$sanitized" -eq 0 ] && for limit in 20000 25000 30000 35000 40000 80000 25000 30000 35000; do
  (ulimit -v "$limit"; exec timeout 60 "$ffp" -r tree >/dev/null 2>err.txt)
  status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 1 ] || fail "ulimit -v $limit: status $status ($(cat err.txt))"
done
"$ffp" --io floppy tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad --io must give status 2"
set -e

echo "ffp end-to-end: 1 passed, 0 failed"
