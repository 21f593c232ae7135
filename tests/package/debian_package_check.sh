#!/usr/bin/env bash
# Builds the Debian package of a build folder, installs it with apt as a user would, checks what
# needs no display (ffp, the menu entry, the icons, the metainfo, the desktop program scanning
# two files offscreen) and removes it again, leaving the machine as it was.
# Usage: tests/package/debian_package_check.sh BUILD-FOLDER   (as root or with sudo)
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

fail() { echo "debian_package_check: $*" >&2; exit 1; }

# Held in a variable: under pipefail a grep -q that stops early would kill its writer.
installed="$(dpkg-query -W -f='${Status}' tessvar 2>/dev/null || true)"
if [[ "$installed" == *'install ok installed'* ]]; then
  fail "a tessvar package is installed already; the check would replace and remove it"
fi

work="$(mktemp -d)"
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  "${sudo_cmd[@]}" apt-get remove -y -qq tessvar >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/tessvar_*.deb)"
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for needed in libqt6widgets6 libssl3 qt6-qpa-plugins fonts-arphic-uming fonts-wqy-microhei; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done

"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install failed"; }

# ffp answers without a display.
if [ ! -e /usr/bin/ffp ]; then
  echo "note: this build installs no ffp; its checks are left out"
elif /usr/bin/ffp --version >"$work/ffp.out" 2>&1; then
  grep -q . "$work/ffp.out" || fail "ffp --version printed nothing"
else
  /usr/bin/ffp --help >"$work/ffp.out" 2>&1 || fail "ffp --help failed"
  echo "note: ffp has no --version here; --help answered"
fi

# The menu entry, the icons, the metainfo and the man pages are where the desktop looks.
entry=/usr/share/applications/org.example.tessvar.desktop
desktop-file-validate "$entry" || fail "the installed menu entry is not valid"
grep -qx 'Exec=tessvar %F' "$entry" || fail "the menu entry does not start tessvar with the files"
check_entry=/usr/share/applications/org.example.tessvar.check.desktop
desktop-file-validate "$check_entry" || fail "the installed entry that verifies a list is not valid"
grep -qx 'Exec=tessvar --check %f' "$check_entry" || fail "the verifying entry does not pass --check"
appstreamcli validate --no-net /usr/share/metainfo/org.example.tessvar.metainfo.xml >/dev/null ||
  fail "the installed metainfo is not valid"
for size in 16 22 24 32 48 64 128 256; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/tessvar.png"
  [[ "$(file -b "$icon")" == *"PNG image data, $size x $size"* ]] || fail "$icon is missing or wrong"
done
grep -q '<svg' /usr/share/icons/hicolor/scalable/apps/tessvar.svg || fail "the SVG icon is missing"
[ -e /usr/share/man/man1/tessvar.1 ] || [ -e /usr/share/man/man1/tessvar.1.gz ] ||
  fail "the man page of tessvar is missing"

# The desktop program started by its menu entry's command with two files and a folder: it reads
# both files (their access times move forward) and keeps running until it is closed.
mkdir "$work/files" "$work/files/子目录"
printf 'first\n' >"$work/files/报告 1%.txt"
head -c 100000 /dev/zero >"$work/files/指纹#2.bin"
touch -a -d '3 days ago' "$work/files/报告 1%.txt" "$work/files/指纹#2.bin"
before="$(stat -c %X "$work/files/报告 1%.txt" "$work/files/指纹#2.bin")"
(cd "$work/files" && QT_QPA_PLATFORM=offscreen exec /usr/bin/tessvar "报告 1%.txt" 子目录 \
  "$work/files/指纹#2.bin" >"$work/tessvar.log" 2>&1) &
program=$!
for _ in $(seq 100); do
  after="$(stat -c %X "$work/files/报告 1%.txt" "$work/files/指纹#2.bin")"
  if [ "$(echo "$before" | head -1)" != "$(echo "$after" | head -1)" ] &&
     [ "$(echo "$before" | tail -1)" != "$(echo "$after" | tail -1)" ]; then
    break
  fi
  sleep 0.1
done
kill -0 "$program" 2>/dev/null || { cat "$work/tessvar.log"; fail "tessvar ended by itself"; }
[ "$(echo "$before" | head -1)" != "$(echo "$after" | head -1)" ] &&
  [ "$(echo "$before" | tail -1)" != "$(echo "$after" | tail -1)" ] ||
  { cat "$work/tessvar.log"; fail "tessvar did not read the two files of its command line"; }
kill "$program"
wait "$program" 2>/dev/null || true
program=""

"${sudo_cmd[@]}" apt-get remove -y -qq tessvar >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get remove failed"; }
for gone in /usr/bin/tessvar /usr/bin/ffp "$entry" /usr/share/icons/hicolor/48x48/apps/tessvar.png; do
  [ ! -e "$gone" ] || fail "$gone is still there after the removal"
done
echo "debian package: installed, checked and removed"
