#!/usr/bin/env bash
# The Windows program with sum files from both sides: it verifies sum files that md5sum and
# sha256sum --tag wrote (tessvar.exe --check FILE), and the sum files it saves pass md5sum -c and
# sha256sum -c. The files have spaces, '%', '#' and Chinese letters in their names.
# Usage: fingerprint_command_line_test.sh PROGRAM_PROBE.exe TESSVAR.exe
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
probe="$1" program="$2"
wine_run="$here/../../scripts/wine-run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "fingerprint_command_line_test: $*" >&2; exit 1; }
winpath() { echo "Z:${1//\//\\}"; }
# The probe prints the window's texts in its code page, GBK.
run_probe() {
  local out="$1"
  shift
  "$wine_run" "$probe" "$@" >"$out.gbk" 2>"$out.err" ||
    { iconv -f GBK -t UTF-8 "$out.gbk" || cat "$out.gbk"; cat "$out.err"; fail "the probe failed: $*"; }
  iconv -f GBK -t UTF-8 "$out.gbk" | tr -d '\r' >"$out"
}
expect_line() {  # FILE PREFIX TEXT
  grep -qxF "$2 $3" "$1" || { cat "$1"; fail "no line '$2 $3'"; }
}

mkdir "$work/sums" "$work/sums/子目录"
cd "$work/sums"
printf 'abc' >"ok file.txt"
printf 'message digest\r\n' >"报告 1%#.txt"
printf 'nested' >"子目录/nested.txt"
printf 'before' >changed.txt
printf 'soon gone' >gone.txt
names=("ok file.txt" "报告 1%#.txt" "子目录/nested.txt" changed.txt gone.txt)
md5sum "${names[@]}" >list.md5
sha256sum --tag "${names[@]}" >list.sha256
printf 'after' >changed.txt
rm gone.txt

# Verifying: the verdicts' summary in the box at the end and in the status bar.
summary="共5个：一致3，不一致1，缺失1，无法读取0"
for list in list.md5 list.sha256; do
  run_probe "$work/check.out" --expect-box "$(winpath "$program")" --check "$(winpath "$work/sums/$list")"
  expect_line "$work/check.out" BOX "$summary"
  expect_line "$work/check.out" STATUS "$summary"
  expect_line "$work/check.out" EXIT 0
done
# A sum file that is not there is told in a box.
run_probe "$work/missing.out" --expect-box "$(winpath "$program")" --check "$(winpath "$work/sums/no such.md5")"
grep -q '^BOX .' "$work/missing.out" || { cat "$work/missing.out"; fail "a missing sum file is not told"; }

# Saving: every row of the scan, names relative to the sum file's folder.
files=()
for name in "ok file.txt" "报告 1%#.txt" "子目录/nested.txt"; do files+=("$(winpath "$work/sums/$name")"); done
run_probe "$work/save.out" --save-sum "$(winpath "$work/sums/saved.md5")" "$(winpath "$program")" "${files[@]}"
expect_line "$work/save.out" SAVE done
[ -f saved.md5 ] || { cat "$work/save.out"; fail "no saved.md5"; }
md5sum -c --strict saved.md5 >"$work/md5sum.out" || { cat saved.md5 "$work/md5sum.out"; fail "md5sum -c rejects the saved file"; }
[ "$(grep -c ': OK$' "$work/md5sum.out")" -eq 3 ] || { cat "$work/md5sum.out"; fail "not three files verified"; }
! grep -q $'\r' saved.md5 || fail "CR in saved.md5"

# SHA-256: the check turns its digest on; the typed extension picks the layout. Every row with
# the digest gets a line (the changed file's own digest too), the missing file none.
run_probe "$work/save256.out" --expect-box --save-sum "$(winpath "$work/sums/saved.sha256")" \
  "$(winpath "$program")" --check "$(winpath "$work/sums/list.sha256")"
expect_line "$work/save256.out" SAVE done
sha256sum -c --strict saved.sha256 >"$work/sha256sum.out" ||
  { cat saved.sha256 "$work/sha256sum.out"; fail "sha256sum -c rejects the saved file"; }
[ "$(grep -c ': OK$' "$work/sha256sum.out")" -eq 4 ] || { cat "$work/sha256sum.out"; fail "not four files verified"; }
echo "sum files: md5sum and sha256sum --tag lists verified; saved md5sum and sha256sum lists pass -c"
