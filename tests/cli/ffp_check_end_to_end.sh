#!/usr/bin/env bash
# ffp --check on real files: a table of check texts whose results and exit statuses must equal
# those of md5sum -c, sha1sum -c and sha256sum -c on the same files, then every output layout of ffp read back
# by ffp --check, with one changed byte failing exactly that file.
set -euo pipefail
ffp="$(realpath "$1")"
data="$(realpath "$(dirname "$0")/../../data")"
work="$(mktemp -d)"
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p tree/sub folder
printf 'abc' >tree/a.txt
: >tree/empty.bin
printf 'x' >'tree/with space.txt'
printf 'y' >'tree/sub/文件.txt'
printf '%%' >'tree/百分比%#.txt'
printf 'g' >"tree/$(printf '\xce\xc4\xbc\xfe').txt"  # 文件 in GBK bytes
printf 'z' >'tree/back\slash.txt'
printf 'n' >$'tree/new\nline.txt'
printf 'l' >'tree/ lead.txt'
printf 't' >'tree/trail.txt '
head -c 5000000 /dev/urandom >tree/sub/big.bin
mapfile -d '' files < <(find tree -type f -print0 | LC_ALL=C sort -z)

md5sum "${files[@]}" >good.md5
sha1sum "${files[@]}" >good.sha1
sha256sum "${files[@]}" >good.sha256
md5() { md5sum "$1" | sed 's/^\\//; s/ .*//'; }
good_a="$(md5 tree/a.txt)"

# The cases: name, check text. Each is run through md5sum -c (or sha1sum -c) and ffp -c with
# every flag set below; stdout and status must agree.
declare -A texts
texts[all-good]="$(cat good.md5)"
texts[crlf-uppercase]="$(sed 's/$/\r/' good.md5 | tr 'a-f' 'A-F' | sed 's/  TREE/  tree/')"
texts[binary-marker]="$(sed 's/^\(\\\?[0-9a-f]*\) /\1 */' good.md5)"
texts[one-changed]="$(sed '1s/^./0/; 1s/^00/10/' good.md5)"
texts[missing-and-folder]="$(printf '%s  %s\n%s  %s\n%s\n' "$good_a" gone.txt "$good_a" folder "$(cat good.md5)")"
texts[bad-lines]="$(printf '%s\n%s\n%s\n' "$(head -2 good.md5)" "${good_a:1}  tree/a.txt" 'no checksum here')"
texts[only-bad]="$(printf 'no checksum here\n')"
texts[comments-blank]="$(printf '# made by hand\n\n%s\n' "$(head -1 good.md5)")"
texts[same-file-twice]="$(printf '%s  tree/a.txt\n%s  tree/a.txt\n' "$good_a" "${good_a/9/8}")"
# OpenSSL's tags, BSD's md5 -r lines (the first sum line decides the layout) and indented lines.
texts[openssl]="$(printf 'MD5(tree/a.txt)= %s\nMD5 (tree/empty.bin)= %s\nMD5(tree/ lead.txt)=%s\n' \
  "$good_a" "$(md5 tree/empty.bin)" "$(md5 'tree/ lead.txt')")"
texts[md5-r]="$(sed 's/^\(\\\?[0-9a-f]*\)  /\1 /' good.md5)"
texts[md5-r-then-two-spaces]="$(printf '%s tree/a.txt\n%s  lead.txt\n' "$good_a" "$(md5 'tree/ lead.txt')")"
texts[two-spaces-then-md5-r]="$(printf '%s  tree/a.txt\n%s tree/a.txt\n' "$good_a" "$good_a")"
texts[tag-then-md5-r]="$(printf 'MD5 (tree/a.txt) = %s\n%s tree/a.txt\n' "$good_a" "$good_a")"
texts[indented]="$(printf '  MD5 (tree/a.txt) = %s\n\tMD5 (tree/empty.bin) = %s\n \t%s  tree/a.txt\n' \
  "$good_a" "$(md5 tree/empty.bin)" "$good_a")"
texts[bad-tags]="$(printf 'MD5  (tree/a.txt) = %s\nMD5 (tree/a.txt) = %s \nmd5 (tree/a.txt) = %s\n' \
  "$good_a" "$good_a" "$good_a")"
# A TAB after the digest: a marker may follow it, or, in a one-space list, it is the name's own.
texts[tab-markers]="$(printf '%s\t*tree/a.txt\n%s\t tree/a.txt\n%s\ttree/a.txt\n' \
  "$good_a" "$good_a" "$good_a")"
texts[tab-one-space]="$(printf '%s\ttree/a.txt\n%s \ttree/a.txt\n%s\t*tree/a.txt\n%s *\n' \
  "$good_a" "$good_a" "$good_a" "$good_a")"
# Files that exist but cannot be reached fail with or without --ignore-missing.
printf 'p' >plain.txt
ln -s loop loop
texts[unreachable]="$(printf '%s  plain.txt/x\n%s  loop\n%s  gone.txt\n%s  tree/a.txt\n' \
  "$good_a" "$good_a" "$good_a" "$good_a")"
# The last of --status, --warn and --quiet wins.
flag_sets=("" "--quiet" "--status" "--strict" "--ignore-missing" "--warn" "--status --quiet"
  "--quiet --status" "--warn --status" "--status --warn" "--quiet --warn" "--warn --quiet")

compare() {  # reference-tool check-file flags...
  local tool="$1" file="$2"
  shift 2
  set +e
  "$tool" -c "$@" "$file" <"${input:-/dev/null}" >want.out 2>want.err
  local want=$?
  "$ffp" -c "$@" "$file" <"${input:-/dev/null}" >got.out 2>got.err
  local got=$?
  set -e
  cmp -s want.out got.out || { diff want.out got.out >&2; fail "$file $*: output differs from $tool -c"; }
  [ "$want" = "$got" ] || { cat got.err >&2; fail "$file $*: status $got, $tool -c gives $want"; }
  # Silent where the reference is silent (--status), and the counts of its warnings.
  [ -s want.err ] || [ ! -s got.err ] || { cat got.err >&2; fail "$file $*: $tool -c says nothing"; }
  local kind
  for kind in 'improperly formatted' 'could not be read' 'did NOT match'; do
    [ "$(grep -c "WARNING: .*$kind" want.err)" = "$(grep -c "WARNING: .*$kind" got.err)" ] ||
      { cat want.err got.err >&2; fail "$file $*: the warning of lines $kind differs"; }
  done
  # Why each listed file could not be looked up, in the system's words.
  local why='(No such file or directory|Not a directory|Too many levels of symbolic links)$'
  LC_ALL=C sed -nE "s/^$tool: .*: $why/\1/p" want.err >want.why
  LC_ALL=C sed -nE "s/^ffp: .*: $why/\1/p" got.err >got.why
  cmp -s want.why got.why || { diff want.why got.why >&2; fail "$file $*: the reasons differ"; }
}

for name in "${!texts[@]}"; do
  printf '%s\n' "${texts[$name]}" >"$name.md5"
  for flags in "${flag_sets[@]}"; do
    # shellcheck disable=SC2086
    compare md5sum "$name.md5" $flags
  done
done
# A NUL ends a plain name as md5sum reads it (and what follows it is never shown); in an escaped
# name it makes the line unreadable.
printf '%s  tree/a.txt\0junk\n%s  gone.txt\0x\n\\%s  tree/a\\\\b\0c\n' "$good_a" "$good_a" "$good_a" >nul.md5
for flags in "" "--warn" "--strict" "--ignore-missing"; do
  # shellcheck disable=SC2086
  compare md5sum nul.md5 $flags
done
# A listed "-" is standard input, read on where the last "-" stopped; with the list itself on
# standard input, it is an unreadable line.
printf '%s  -\n%s  tree/a.txt\n%s  -\n' "$good_a" "$good_a" "$good_a" >dash.md5
printf 'MD5 (-) = %s\n' "$good_a" >dash-tag.md5
for flags in "" "--quiet" "--strict" "--warn"; do
  # shellcheck disable=SC2086
  input=tree/a.txt compare md5sum dash.md5 $flags
  # shellcheck disable=SC2086
  input=tree/a.txt compare md5sum dash-tag.md5 $flags
  # shellcheck disable=SC2086
  input=dash.md5 compare md5sum - $flags
  # shellcheck disable=SC2086
  input=tree compare md5sum dash-tag.md5 $flags  # standard input is a folder
done
"$ffp" --format md5sum - <tree/a.txt >stdin.md5
"$ffp" -c stdin.md5 <tree/a.txt >out.txt || fail "what --format md5sum - writes does not verify"
[ "$(cat out.txt)" = "-: OK" ] || fail "a listed - verifies standard input: $(cat out.txt)"
sed 's/^./0/' good.sha1 >changed.sha1
for file in good.sha1 changed.sha1; do
  for flags in "${flag_sets[@]}"; do
    # shellcheck disable=SC2086
    compare sha1sum "$file" $flags
  done
done
# SHA-256: sum lines, BSD tags as sha256sum --tag writes them, a changed digest, uppercase.
sed 's/^./0/' good.sha256 >changed.sha256
sha256sum --tag "${files[@]}" >tags.sha256
tr 'a-f' 'A-F' <good.sha256 | sed 's/  TREE/  tree/' >upper.sha256
for file in good.sha256 changed.sha256 tags.sha256 upper.sha256; do
  for flags in "" "--quiet" "--status" "--strict" "--warn"; do
    # shellcheck disable=SC2086
    compare sha256sum "$file" $flags
  done
done
# ffp's sha256sum lines are sha256sum's own, byte for byte, escapes included.
"$ffp" --format sha256sum "${files[@]}" >ffp.sha256
cmp -s ffp.sha256 good.sha256 || { diff good.sha256 ffp.sha256 >&2; fail "--format sha256sum differs from sha256sum"; }
# OpenSSL 3 names SHA-256 "SHA2-256"; its lines verify as the sum lines of the same files do.
plain=(tree/a.txt tree/empty.bin 'tree/with space.txt' 'tree/sub/文件.txt' tree/sub/big.bin)
openssl dgst -sha256 "${plain[@]}" >openssl.sha256
grep -q '^SHA2-256(' openssl.sha256 || grep -q '^SHA256(' openssl.sha256 || fail "openssl's tag"
"$ffp" -c openssl.sha256 >got.out || fail "OpenSSL SHA-256 lines"
sha256sum -c <(sha256sum "${plain[@]}") >want.out
cmp -s want.out got.out || { diff want.out got.out >&2; fail "OpenSSL SHA-256 lines: output"; }

# Messages md5sum gives too, and ours for what it does not read.
set +e
"$ffp" -c bad-lines.md5 >/dev/null 2>err.txt
grep -q 'WARNING: 2 lines are improperly formatted (lines 3, 4' err.txt || fail "unreadable lines named"
"$ffp" -c same-file-twice.md5 >/dev/null 2>err.txt
grep -q 'lines 1 and 2 list tree/a.txt with different digests' err.txt || fail "conflicting lines"
"$ffp" -c missing-and-folder.md5 >/dev/null 2>err.txt
grep -q 'gone.txt: No such file or directory' err.txt || fail "missing file reason"
grep -q 'WARNING: 2 listed files could not be read' err.txt || fail "unreadable count"
: >empty.md5
"$ffp" -c empty.md5 >/dev/null 2>err.txt
[ $? -eq 1 ] && grep -q 'empty.md5: the check file is empty' err.txt || fail "empty check file"
"$ffp" -c no-such-list.md5 >/dev/null 2>err.txt
[ $? -eq 1 ] && grep -q 'no-such-list.md5: No such file or directory' err.txt || fail "missing check file"
"$ffp" -c folder >/dev/null 2>err.txt
[ $? -eq 1 ] && grep -q 'folder: Is a directory' err.txt || fail "a folder as the check file: $(cat err.txt)"
# Checked as it is read: a list of 200,000 lines is verified in flat memory, in its order.
for i in $(seq 1 200000); do echo "$good_a  tree/a.txt"; done >long.md5
/usr/bin/time -f '%M' -o rss.txt "$ffp" -c long.md5 >long.out 2>/dev/null || fail "long list"
[ "$(wc -l <long.out)" -eq 200000 ] && [ "$(sort -u long.out)" = "tree/a.txt: OK" ] ||
  fail "long list: every line once"
# (A sanitized build holds freed memory in quarantine: the bound is for a plain build.)
# (ldd into a file: under pipefail a grep -q that stops early kills ldd, and the sanitized
# build would be held to the plain bound.)
ldd "$ffp" >ldd.txt 2>/dev/null || true
grep -qE 'lib(a|t|ub)san' ldd.txt || [ "$(cat rss.txt)" -lt 30000 ] || fail "long list: $(cat rss.txt) KiB held for 200,000 lines"
# Unreadable lines take no memory: a million of them in the same flat memory.
awk 'BEGIN { for (i = 0; i < 1000000; i++) print "no checksum line here" }' >bad-lines-1m.md5
/usr/bin/time -f '%M' -o rss.txt "$ffp" -c bad-lines-1m.md5 >/dev/null 2>&1 && fail "bad lines pass"
rss="$(tail -n 1 rss.txt)"  # (time writes the failed status first)
grep -qE 'lib(a|t|ub)san' ldd.txt || [ "$rss" -lt 32768 ] || fail "1,000,000 bad lines: $rss KiB held"
# A folder that may not be searched, as a user whom permissions bind (root is not one).
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" -ne 0 ] || [ "${#as_user[@]}" -gt 0 ]; then
  mkdir -p perm/shut && printf 'abc' >perm/shut/a.txt && chmod 000 perm/shut
  printf '%s  perm/shut/a.txt\n%s  tree/a.txt\n' "$good_a" "$good_a" >perm.md5
  cp "$ffp" ./ffp-user
  chmod 755 . ./ffp-user && chmod -R a+rX tree && chmod a+r perm.md5
  for flags in "" "--ignore-missing"; do
    "${as_user[@]}" md5sum -c $flags perm.md5 >want.out 2>want.err && fail "md5sum reads a shut folder"
    "${as_user[@]}" ./ffp-user -c $flags perm.md5 >got.out 2>got.err && fail "--ignore-missing $flags: a shut folder passes"
    cmp -s want.out got.out || { diff want.out got.out >&2; fail "a shut folder $flags: output"; }
    grep -q '^ffp: perm/shut/a.txt: Permission denied$' got.err || { cat got.err >&2; fail "a shut folder $flags: reason"; }
  done
  chmod 700 perm/shut
fi
# Devices fail on purpose: a listed device is not the file a list was made of.
printf '%s  /dev/null\n' "$(md5sum </dev/null | cut -c1-32)" >device.md5
"$ffp" -c device.md5 >out.txt 2>err.txt && fail "a listed device passes"
grep -q '/dev/null: not a regular file' err.txt || fail "a listed device: $(cat err.txt)"
if [ "$(id -u)" -ne 0 ]; then
  printf 'r' >locked.txt
  chmod 000 locked.txt
  printf '%s  locked.txt\n' "$good_a" >locked.md5
  "$ffp" -c locked.md5 >out.txt 2>err.txt
  [ $? -eq 1 ] && grep -q 'locked.txt: FAILED open or read' out.txt || fail "unreadable file"
fi
"$ffp" --quiet tree/a.txt >/dev/null 2>&1
[ $? -eq 2 ] || fail "--quiet without --check is a usage error"
"$ffp" -c --format md5sum good.md5 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--format beside --check is a usage error"
set -e
"$ffp" --version >version.txt
grep -Eq '^ffp [0-9]+\.[0-9]+' version.txt || fail "--version"

# A BOM and both digest kinds in one file, and names relative to --base-dir.
(printf '\xef\xbb\xbf'; cat good.md5 good.sha1) >mixed.txt
"$ffp" -c --quiet mixed.txt || fail "BOM and mixed digest kinds"
(cd tree && md5sum a.txt 'with space.txt') >relative.md5
"$ffp" -c --base-dir tree relative.md5 >out.txt || fail "--base-dir"
[ "$(cat out.txt)" = "$(printf 'a.txt: OK\nwith space.txt: OK')" ] || fail "--base-dir output"

# Round trip: every layout that carries digests verifies, and a changed byte fails that file.
cp "$ffp" ./ffp-here  # the log file is written next to the program
./ffp-here -r --log tree >/dev/null 2>&1
log="$(ls 文件指纹_*.Log)"
"$ffp" -r tree >view.txt
"$ffp" -r --format oneline tree >oneline.txt
"$ffp" -r --format md5sum tree >sums.md5
"$ffp" -r --format sha1sum tree >sums.sha1
"$ffp" -r --format bsd tree >tags.txt
"$ffp" -r --no-md5 tree >sha1-only.txt
"$ffp" -r --format csv tree >rows.csv
"$ffp" -r --format json tree >rows.json
"$ffp" -r --sha256 tree >view256.txt
"$ffp" -r --sha256 --format oneline tree >oneline256.txt
"$ffp" -r --format sha256sum tree >sums.sha256
"$ffp" -r --sha256 --format bsd tree >tags256.txt
"$ffp" -r --no-md5 --no-sha1 --sha256 tree >sha256-only.txt
"$ffp" -r --sha256 --format csv tree >rows256.csv
"$ffp" -r --sha256 --format json tree >rows256.json
mkdir log256 && cp "$ffp" log256/ffp-here
log256/ffp-here -r --sha256 --log tree/sub >/dev/null 2>&1
log256="$(ls log256/文件指纹_*.Log)"
grep -q "^SHA256：$(sha256sum tree/sub/big.bin | cut -c1-64 | tr a-f A-F)"$'\r'"$" "$log256" || fail "the log's SHA256 line"
# As the Windows program writes it: GBK (the block of the GBK-named file has no UTF-8 form).
python3 - "$log" gbk.Log <<'PY'
import sys
blocks = open(sys.argv[1], "rb").read().split(b"\r\n\r\n")
kept = [b for b in blocks if b.strip() and b"\xce\xc4" not in b]
open(sys.argv[2], "wb").write(b"".join(b.decode().encode("gbk") + b"\r\n\r\n" for b in kept))
PY
layouts=("$log" view.txt oneline.txt sums.md5 sums.sha1 tags.txt sha1-only.txt gbk.Log rows.csv
  rows.json view256.txt oneline256.txt sums.sha256 tags256.txt sha256-only.txt rows256.csv
  rows256.json "$log256")
for layout in "${layouts[@]}"; do
  "$ffp" -c --strict "$layout" >out.txt 2>err.txt || { cat err.txt >&2; fail "$layout does not verify"; }
  grep -q 'big.bin: OK' out.txt || fail "$layout: big.bin not checked"
done
# KELM rules name the file alone: they verify in the folder that holds it.
"$ffp" --format kelm tree/sub/* >rules.txt
"$ffp" -c --strict --base-dir tree/sub rules.txt >out.txt || fail "KELM rules do not verify"
[ "$(grep -c ': OK$' out.txt)" -eq 2 ] || fail "KELM rules: two files expected"
printf 'X' | dd of=tree/sub/big.bin bs=1 seek=4000000 conv=notrunc status=none
for layout in "${layouts[@]}"; do
  set +e
  "$ffp" -c "$layout" >out.txt 2>/dev/null
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$layout: a changed byte must fail"
  # (BSD tags give each file a line per digest.)
  [ "$(grep ': FAILED$' out.txt | sort -u)" = "tree/sub/big.bin: FAILED" ] ||
    { cat out.txt >&2; fail "$layout: exactly big.bin must fail"; }
done

# The script layouts: CSV and JSON lines that their own readers take.
TZ=Asia/Shanghai "$ffp" --format json tree/a.txt "tree/$(printf '\xce\xc4\xbc\xfe').txt" >two.json
"$ffp" --format csv tree/a.txt 'tree/with space.txt' >two.csv
"$ffp" --sha256 --lower --format json tree/a.txt >sha256.json
"$ffp" --sha256 --format csv tree/a.txt >sha256.csv
python3 - two.json two.csv sha256.json sha256.csv <<'PY' || fail "csv/json"
import csv, hashlib, json, sys
abc256 = hashlib.sha256(b"abc").hexdigest()
row = json.loads(open(sys.argv[3], encoding="utf-8").read())
assert list(row) == ["name", "md5", "sha1", "sha256", "size", "mtime", "version", "path"], row
assert row["sha256"] == abc256, row
table = list(csv.reader(open(sys.argv[4], encoding="utf-8", newline="")))
assert table[0][7] == "SHA256" and table[1][7] == abc256.upper(), table
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert list(rows[0]) == ["name", "md5", "sha1", "size", "mtime", "version", "path"], rows[0]
assert rows[0]["md5"].lower() == "900150983cd24fb0d6963f7d28e17f72" and rows[0]["size"] == 3
assert rows[0]["mtime"].endswith("+08:00"), rows[0]["mtime"]
assert bytes.fromhex(rows[1]["name_bytes"]) == b"\xce\xc4\xbc\xfe.txt", rows[1]
table = list(csv.reader(open(sys.argv[2], encoding="utf-8", newline="")))
assert table[0] == ["文件名", "MD5", "SHA1", "文件大小", "修改时间", "版本号", "路径"], table[0]
assert [r[0] for r in table[1:]] == ["a.txt", "with space.txt"], table
PY

# The man page and the completion know every option that --help lists.
for option in $("$ffp" --help | grep -oE -- '--[a-z][a-z0-9-]+' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$data/man/ffp.1" || fail "the man page lacks $option"
  grep -q -- "$option" "$data/bash-completion/ffp" || fail "the completion lacks $option"
done

echo "ffp --check end-to-end: passed"
