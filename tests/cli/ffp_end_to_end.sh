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

# Uppercase by default in the text view, lowercase with --lower.
"$ffp" tree/a.txt | grep -q '900150983CD24FB0D6963F7D28E17F72' || fail "uppercase MD5 line"
"$ffp" --lower tree/a.txt | grep -q 'a9993e364706816aba3e25717850c26c9cd0d89d' || fail "--lower"

# Sorted by size, descending: the big file first.
first=$("$ffp" -r --format md5sum --sort size:desc tree | head -1)
case "$first" in *big.bin) ;; *) fail "--sort size:desc put $first first" ;; esac

# Every way of reading gives the same rows in the same order, also with --check.
for io in auto ssd hdd net; do
  "$ffp" -r --io "$io" --format md5sum tree | cmp -s - md5.txt || fail "--io $io changed the rows"
  "$ffp" --io "$io" --check --quiet md5.txt || fail "--io $io --check"
done

# Paths from standard input.
printf '%s\n' tree/a.txt tree/empty.bin | "$ffp" --format md5sum - >stdin.txt
[ "$(wc -l <stdin.txt)" -eq 2 ] || fail "paths from standard input"

# Exit statuses: a missing path is 1, a usage error 2.
set +e
"$ffp" tree/a.txt missing.txt >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "missing path must give status 1"
grep -q 'missing.txt' err.txt || fail "the error names the path"
"$ffp" --format nonsense tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "usage error must give status 2"
"$ffp" --sort colour tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad --sort must give status 2"
"$ffp" --io floppy tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad --io must give status 2"
set -e

echo "ffp end-to-end: 1 passed, 0 failed"
