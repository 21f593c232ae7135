#!/usr/bin/env bash
# The Windows program started with two files and a folder on its command line: two rows with
# the digests of md5sum and sha1sum, the folder passed over, and a bare start with no rows. One
# name has letters outside the ANSI code page, so it reaches the scan by its short form.
# Usage: command_line_test.sh PROGRAM_PROBE.exe TESSVAR.exe
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
probe="$1" program="$2"
wine_run="$here/../../scripts/wine-run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "command_line_test: $*" >&2; exit 1; }
winpath() { echo "Z:${1//\//\\}"; }
upper() { tr 'a-f' 'A-F'; }

mkdir "$work/子目录"
first="$work/报告 1%#.txt"
second="$work/ไฟล์ 2.bin"   # Thai: no character of it is in code page 936
printf 'first file\r\n' >"$first"
head -c 70000 /dev/urandom >"$second"

"$wine_run" "$probe" "$(winpath "$program")" "$(winpath "$first")" "$(winpath "$work/子目录")" \
  "$(winpath "$second")" >"$work/scan.out" 2>"$work/scan.err" ||
  { cat "$work/scan.out" "$work/scan.err"; fail "the program did not scan and close cleanly"; }
for file in "$first" "$second"; do
  md5="$(md5sum "$file" | cut -d' ' -f1 | upper)"
  sha1="$(sha1sum "$file" | cut -d' ' -f1 | upper)"
  [ "$(grep -c "$md5" "$work/scan.out")" -eq 1 ] || { cat "$work/scan.out"; fail "no one row with MD5 $md5"; }
  grep -q "$sha1" "$work/scan.out" || { cat "$work/scan.out"; fail "no SHA-1 $sha1"; }
done
# Digests of 32 hexadecimal digits are MD5s; SHA-1s have 40.
md5_count() { { LC_ALL=C grep -aEo '[0-9A-F]{32,40}' "$1" || true; } | awk 'length == 32' | wc -l; }
digests="$(md5_count "$work/scan.out")"
[ "$digests" -eq 2 ] || { cat "$work/scan.out"; fail "$digests MD5 digests where two files were named"; }
# The file in the code page keeps its name; the other one is listed by its short form.
grep -aq "$(printf '%s' '报告 1%#.txt' | iconv -f UTF-8 -t GBK)" "$work/scan.out" ||
  { cat "$work/scan.out"; fail "the first file's name is not in the list"; }

"$wine_run" "$probe" "$(winpath "$program")" >"$work/bare.out" 2>&1 ||
  { cat "$work/bare.out"; fail "the bare start did not open and close cleanly"; }
[ "$(md5_count "$work/bare.out")" -eq 0 ] || { cat "$work/bare.out"; fail "a bare start scanned"; }
echo "command line: two rows, folder passed over; bare start empty"
