#!/usr/bin/env bash
# Every output format of ffp, byte for byte, on a tree of hostile names (Chinese in UTF-8 and in
# GBK bytes, spaces, "%", "#", a backslash, a line feed, CSV quotes and commas), an empty file,
# a file big enough for the two-thread read and a program with a version text; with fixed times
# in a zone with summer time. The outputs are compared with the committed ones in FIXTURES.
#   ffp_formats.sh FFP FIXTURES           compare
#   ffp_formats.sh FFP FIXTURES --write   rewrite the committed outputs
set -euo pipefail
ffp="$(realpath "$1")"
fixtures="$(realpath "$2")"
mode="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TZ=Europe/Berlin LC_ALL=C

mkdir -p bin got t/sub t/folder
cp "$ffp" bin/ffp  # the log file goes next to the program
printf 'abc' >t/a.txt
: >t/empty.bin
printf 'zh' >'t/中文 名.txt'
printf 'gbk' >$'t/\xce\xc4\xbc\xfe.txt'
printf 'pct' >'t/100% done.txt'
printf 'hash' >'t/#tag.txt'
printf 'bs' >'t/back\slash.txt'
printf 'nl' >$'t/new\nline.txt'
printf 'csv' >'t/comma, "quote".txt'
cp "$fixtures/versioned.exe" t/sub/app.exe
# Two 3 MiB chunks past the two-thread size, and a byte; the same bytes in every run.
{ yes 'tessvar big file line' || true; } | head -c 35651585 >t/sub/big.bin
touch -d '2024-07-04 09:05:03' t/a.txt t/sub/app.exe
touch -d '2023-01-02 23:59:59' t/empty.bin $'t/\xce\xc4\xbc\xfe.txt' 't/comma, "quote".txt'
touch -d '1969-07-20 20:17:40' 't/中文 名.txt'
touch -d '2038-01-19 04:14:08' 't/100% done.txt' 't/#tag.txt'
touch -d '2010-10-31 01:30:00' 't/back\slash.txt' $'t/new\nline.txt' t/sub/big.bin

# One case: its name, then the arguments; stdout, stderr and the status go to got/NAME.
run() {
  local name="$1"
  shift
  local status=0
  "$@" >"got/$name.out" 2>"got/$name.err" || status=$?
  echo "$status" >"got/$name.status"
}

for format in lines oneline kelm md5sum sha1sum bsd csv json; do
  run "$format" bin/ffp -r --format "$format" t
  run "$format-sorted-lower" bin/ffp -r --lower --sort time:desc --format "$format" t
done
for format in lines oneline csv json; do
  run "$format-no-md5" bin/ffp -r --no-md5 --format "$format" t
  run "$format-no-sha1" bin/ffp -r --no-sha1 --format "$format" t
done
run bsd-no-sha1 bin/ffp -r --no-sha1 --format bsd t
run sorted-size-name bin/ffp -r --sort size --format oneline t
run sorted-name-desc bin/ffp -r --sort name:desc --format oneline t
run missing-and-folder bin/ffp --format json t/a.txt t/gone.txt t/folder t/sub/app.exe
for format in lines json csv; do
  run "stdin-$format" sh -c "printf 'piped data' | bin/ffp --format $format t/a.txt - t/empty.bin"
done
run log bin/ffp -r --log --format md5sum t
cat bin/*.Log >got/log.file
sed -i 's#[^ ]*/文件指纹_[0-9_]*\.Log#LOG#' got/log.err  # where and when it was written
rm bin/*.Log
run log-sorted bin/ffp -r --log --sort version:desc --no-sha1 t
cat bin/*.Log >got/log-sorted.file
sed -i 's#[^ ]*/文件指纹_[0-9_]*\.Log#LOG#' got/log-sorted.err  # where and when it was written
rm bin/*.Log

# --check against lists that the formats wrote, one of them with a digest that does not match.
for format in md5sum sha1sum bsd csv json oneline lines kelm; do
  cp "got/$format.out" "list.$format"
  run "check-$format" bin/ffp --check "list.$format"
done
sed 's/^[0-9a-f]/0/' got/md5sum.out >list.bad
run check-mismatch bin/ffp --check list.bad
run check-missing bin/ffp --check - <<<'900150983cd24fb0d6963f7d28e17f72  t/gone.txt'

if [ "$mode" = --write ]; then
  find "$fixtures" -type f ! -name versioned.exe -delete
  cp got/* "$fixtures/"
  echo "wrote $(ls got | wc -l) files into $fixtures"
  exit 0
fi
failed=0
for file in got/*; do
  name="${file#got/}"
  if ! cmp -s "$file" "$fixtures/$name"; then
    echo "FAIL: $name differs from the committed output" >&2
    diff -a "$fixtures/$name" "$file" | head -20 >&2 || true
    failed=1
  fi
done
for file in "$fixtures"/*; do
  name="${file##*/}"
  [ "$name" = versioned.exe ] || [ -e "got/$name" ] || { echo "FAIL: $name not produced" >&2; failed=1; }
done
exit "$failed"
