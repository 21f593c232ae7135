#!/usr/bin/env bash
# ffp.exe under Wine with the GBK code page: Chinese names, its own outputs verified by
# ffp.exe --check, a UTF-8 log from Linux read beside them, and failures that name their file.
# Usage: ffp_wine_end_to_end.sh FFP.exe WINE-RUN
set -euo pipefail
ffp="$(realpath "$1")"
wine_run="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
ffp() { "$wine_run" "$ffp" "$@"; }

mkdir -p tree/子目录
printf 'abc' >tree/a.txt
printf 'y' >'tree/子目录/文件.txt'
printf 'x' >'tree/with space %#.txt'
head -c 4000000 /dev/urandom >tree/big.bin

ffp --version >version.txt  # a file: grep -q on a pipe may kill the writer under pipefail
grep -Eq '^ffp [0-9]+\.[0-9]+' version.txt || fail "--version"

ffp -r --format md5sum tree >sums.md5
ffp -r tree >view.txt
ffp -r --format oneline tree >oneline.txt
ffp -r --format bsd tree >tags.txt
[ "$(grep -c . sums.md5)" -eq 4 ] || fail "four files expected in sums.md5"
grep -q "$(printf '\xce\xc4\xbc\xfe')" view.txt || fail "the text view holds GBK names"

# A log written on Linux (UTF-8) whose recorded path is not there: found by name in --base-dir.
{
  printf '文件名：文件.txt\r\nMD5：%s\r\nSHA1：\r\n文件大小：1\r\n' "$(md5sum <'tree/子目录/文件.txt' | cut -c1-32)"
  printf '修改时间：2024-5-6 7:8:9\r\n路径：/home/somebody/文件.txt\r\n\r\n'
} >linux.Log

for list in sums.md5 view.txt oneline.txt tags.txt; do
  ffp -c --strict "$list" >out.txt 2>err.txt || { cat err.txt >&2; fail "$list does not verify"; }
  grep -q ': OK' out.txt || fail "$list: no file checked"
done
ffp -c --base-dir 'tree\子目录' linux.Log >out.txt || fail "the UTF-8 log does not verify"
grep -q ': OK$' out.txt || fail "the UTF-8 log's file was not checked"

printf 'X' | dd of=tree/big.bin bs=1 seek=3500000 conv=notrunc status=none
rm 'tree/with space %#.txt'
for list in sums.md5 view.txt oneline.txt tags.txt; do
  set +e
  ffp -c "$list" >out.txt 2>err.txt
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$list: a changed byte and a missing file must give 1"
  [ "$(grep ': FAILED$' out.txt | sort -u)" = 'tree\big.bin: FAILED' ] ||
    { cat out.txt >&2; fail "$list: exactly big.bin must fail"; }
  grep -q 'with space %#.txt: FAILED open or read' out.txt || fail "$list: the missing file"
  grep -Eq 'WARNING: [12] computed checksums? did NOT match' err.txt || fail "$list: warning"
done

echo "ffp.exe end-to-end under Wine: passed"
