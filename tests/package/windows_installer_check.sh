#!/usr/bin/env bash
# The Windows packages under Wine: the portable zip holds the programs and the README; the
# installer, run silently, puts the programs in Program Files with a Start-menu and a Send To
# shortcut; the Send To shortcut's command line with two files scans them; the silent
# uninstaller leaves the prefix's files and the uninstall entry as they were before.
# Usage: windows_installer_check.sh SETUP.exe PORTABLE.zip PROGRAM_PROBE.exe
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
setup="$1" zip="$2" probe="$3"
wine_run="$here/../../scripts/wine-run"
"$here/../../scripts/wine-prefix" >/dev/null
root="${TESSVAR_WINE_ROOT:-$here/../../build/wine}"
drive="$root/prefix/drive_c"
product="Tessvar文件指纹"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessvar'
program_dir="$drive/Program Files/Tessvar"
work="$(mktemp -d)"
# The uninstaller runs from a copy of itself in the temporary folder: wait for its work.
uninstall() {
  [ -e "$program_dir/uninstall.exe" ] || return 0
  "$wine_run" "$program_dir/uninstall.exe" /S || return 1
  for _ in $(seq 300); do
    [ ! -e "$program_dir/uninstall.exe" ] && return 0
    sleep 0.2
  done
  return 1
}
# A failed run takes its install away too, so the next run starts from a clean prefix.
trap 'uninstall >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

fail() { echo "windows_installer_check: $*" >&2; exit 1; }
winpath() { echo "Z:${1//\//\\}"; }
# Every file and folder of the prefix's drive except Wine's own and the temporary ones.
snapshot() {
  (cd "$drive" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | sort)
}

zip_list="$(unzip -Z1 "$zip")"
for name in tessvar.exe README.md; do
  grep -q "/$name\$" <<<"$zip_list" || fail "the portable zip lacks $name"
done

uninstall || fail "an earlier install could not be removed"
snapshot >"$work/before.txt"

"$wine_run" "$setup" /S || fail "the silent install failed"
# The installer brings what the zip holds (ffp.exe too, where the build has it).
for name in $(sed 's|.*/||' <<<"$zip_list") uninstall.exe; do
  [ -f "$program_dir/$name" ] || fail "$name is not in Program Files\\Tessvar"
done
start_menu="$(find "$drive" -path '*Start Menu/Programs/*' -name "$product.lnk" | head -1)"
send_to="$(find "$drive/users" -path '*/SendTo/*' -name "$product.lnk" | head -1)"
[ -n "$start_menu" ] || fail "no Start-menu shortcut"
[ -n "$send_to" ] || fail "no Send To shortcut"
"$wine_run" reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"

# Send To starts the shortcut's command line with the selected files after it.
mkdir "$work/files"
first="$work/files/报告 1%.txt" second="$work/files/指纹#2.bin"
printf 'first file\r\n' >"$first"
head -c 50000 /dev/urandom >"$second"
"$wine_run" "$probe" "$(winpath "$send_to")" "$(winpath "$first")" "$(winpath "$second")" \
  >"$work/scan.out" 2>&1 || { cat "$work/scan.out"; fail "the start through Send To failed"; }
grep -aq 'TARGET C:\\Program Files\\Tessvar\\tessvar.exe' "$work/scan.out" ||
  { cat "$work/scan.out"; fail "the Send To shortcut does not start the installed program"; }
for file in "$first" "$second"; do
  md5="$(md5sum "$file" | cut -d' ' -f1 | tr 'a-f' 'A-F')"
  grep -aq "$md5" "$work/scan.out" || { cat "$work/scan.out"; fail "no row with MD5 $md5"; }
done

uninstall || fail "the silent uninstall failed"
for _ in $(seq 50); do
  [ ! -e "$program_dir" ] && [ ! -e "$send_to" ] && break
  sleep 0.2
done
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the uninstall left the files above behind"
"$wine_run" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
echo "windows packages: zip complete; installed, started through Send To, uninstalled"
