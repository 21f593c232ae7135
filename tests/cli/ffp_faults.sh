#!/usr/bin/env bash
# ffp under the faults of a real system: full and closed outputs, logs that cannot be written
# whole, files that cannot be opened, special files and paths that vanish. Each must be named on
# standard error with the right exit status, and no partial log may be left behind.
set -uo pipefail
ffp_built="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A copy of the program in a folder of its own: --log writes next to the program.
mkdir prog
cp "$ffp_built" prog/ffp
ffp="$work/prog/ffp"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }

mkdir files
for i in $(seq 1 40); do printf 'file %d\n' "$i" >"files/f$i.txt"; done
printf 'abc' >files/abc.txt

# expect_run NAME WANT_STATUS STDERR_PATTERN COMMAND...: the status and one matching message.
expect_run() {
  local name="$1" want="$2" pattern="$3"
  shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(cat err.txt))"
  if [ -n "$pattern" ]; then
    grep -q -- "$pattern" err.txt || fail "$name: no message matching '$pattern' in: $(cat err.txt)"
  else
    [ ! -s err.txt ] || fail "$name: expected no message, got: $(cat err.txt)"
  fi
}

# --- Output that cannot be written -------------------------------------------------------
expect_run "/dev/full" 1 'write error: No space left on device' \
  bash -c "'$ffp' files/*.txt >/dev/full"
[ "$(grep -c 'write error' err.txt)" -eq 1 ] || fail "/dev/full: the error must be told once"
expect_run "file-size limit on the output" 1 'write error: File too large' \
  bash -c "ulimit -f 1; '$ffp' files/*.txt >big-output.txt"

# A reader that goes away ends the output quietly: killed by SIGPIPE as the core utilities
# are, or status 1 without a word where SIGPIPE is ignored.
for i in $(seq 1 3000); do echo "files/abc.txt"; done >many-paths.txt
"$ffp" --files-from - <many-paths.txt 2>err.txt | head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || fail "closed pipe: status $status, expected death by SIGPIPE (141)"
[ ! -s err.txt ] || fail "closed pipe: expected no message, got: $(cat err.txt)"
(trap '' PIPE; "$ffp" --files-from - <many-paths.txt 2>err.txt | head -1 >/dev/null; exit "${PIPESTATUS[0]}")
status=$?
[ "$status" -eq 1 ] || fail "closed pipe, SIGPIPE ignored: status $status, expected 1"
[ ! -s err.txt ] || fail "closed pipe, SIGPIPE ignored: expected no message, got: $(cat err.txt)"

# --- Logs that cannot be written whole ---------------------------------------------------
logs() { find prog -name '*.Log' | wc -l; }
chmod 555 prog
expect_run "read-only log folder" 1 'Permission denied' as_nobody "$ffp" --log files/abc.txt
[ "$(logs)" -eq 0 ] || fail "read-only log folder: a log appeared"
chmod 755 prog
expect_run "file-size limit on the log" 1 '没有写完的日志文件已删除' \
  bash -c "ulimit -f 1; '$ffp' --log files/*.txt >/dev/null"
[ "$(logs)" -eq 0 ] || fail "file-size limit on the log: a partial log was left behind"
expect_run "log written" 0 '已保存数据到' "$ffp" --log files/abc.txt
[ "$(logs)" -eq 1 ] || fail "a log that fits must be written"
rm -f prog/*.Log

# --- Paths that cannot be fingerprinted --------------------------------------------------
mkdir odd
printf 'abc' >odd/before.txt
printf 'abc' >odd/locked.txt
printf 'abc' >odd/after.txt
chmod 000 odd/locked.txt
mkfifo odd/fifo
ln -s nowhere odd/broken
chmod 755 odd

expect_run "unopenable file among others" 1 'odd/locked.txt: Permission denied' \
  as_nobody "$ffp" --format md5sum odd/before.txt odd/locked.txt odd/after.txt
[ "$(grep -c 'odd/locked.txt' err.txt)" -eq 1 ] || fail "unopenable file: told more than once"
[ "$(grep -c '^900150983cd24fb0d6963f7d28e17f72 ' out.txt)" -eq 2 ] ||
  fail "unopenable file: the files before and after it must get their digests: $(cat out.txt)"

# name | expected status | expected message
while IFS='|' read -r operand want pattern; do
  expect_run "$operand" "$want" "$pattern" timeout 20 "$ffp" files/abc.txt "$operand"
  grep -q 'files/abc.txt' out.txt || fail "$operand: the other file lost its row"
done <<'TABLE'
odd/fifo|1|odd/fifo: not a regular file
/dev/null|1|/dev/null: not a regular file
odd/broken|1|odd/broken: broken link
odd|1|odd: is a folder
odd/missing|1|odd/missing: No such file or directory
TABLE
mkdir walk
printf 'abc' >walk/a.txt
ln -s nowhere walk/broken
expect_run "broken link met in a folder" 0 'walk/broken: broken link' "$ffp" -r walk

# Paths that vanish, or become a folder, between the listing and their turn: the first file is
# long enough to read that the others are changed while it is being hashed (-j 1: one file read
# at a time, so the others are not read ahead beside it).
truncate -s 256M slow.bin
printf 'abc' >vanishing.txt
printf 'abc' >becomes-folder.txt
"$ffp" -j 1 --format md5sum slow.bin vanishing.txt becomes-folder.txt >out.txt 2>err.txt &
pid=$!
for _ in $(seq 1 500); do
  ls -l "/proc/$pid/fd" >fds.txt 2>/dev/null  # a file: grep -q on a pipe may kill ls first
  grep -q slow.bin fds.txt && break
  sleep 0.01
done
rm vanishing.txt
rm becomes-folder.txt && mkdir becomes-folder.txt
wait "$pid"
status=$?
[ "$status" -eq 1 ] || fail "vanished file: status $status, expected 1"
grep -q 'vanishing.txt: vanished before it was read' err.txt || fail "vanished file: $(cat err.txt)"
grep -q 'becomes-folder.txt: is a folder' err.txt || fail "file become folder: $(cat err.txt)"
grep -q 'slow.bin' out.txt || fail "vanished file: the file before it lost its row"

[ "$failures" -eq 0 ] || exit 1
echo "ffp faults: all cases behaved"
