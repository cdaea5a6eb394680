#!/usr/bin/env bash
# The installer under Wine: a silent per-user install, the clock started from where it was
# installed, and a silent uninstall that takes away what it installed and leaves the clock's
# key. Run by scripts/run-windows-tests.sh, which provides WINEPREFIX and an X server.
# Usage: installer.sh SETUP_EXE
set -uo pipefail
setup=$1
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
source "$here/windows/start-clock.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}"

started=$SECONDS
key='HKCU\Software\Kelo\MIRTEL'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRTEL'
reg_values() { wine reg query "$1" 2>/dev/null | tr -d '\r' | grep -c 'REG_'; }
reg_text() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }

folder="$(unix_path '%LOCALAPPDATA%')/Programs/MIRTEL"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/MIRTEL.lnk"
shipped=(mirtel.exe Razeror.html uninstall.exe sounds/アラーム.wav sounds/カウントダウン終了.wav
         sounds/十五分の時報.wav sounds/正時の時報.wav)
all_there() { local f; for f in "${shipped[@]}"; do [ -f "$folder/$f" ] || return 1; done; }
none_there() { local f; for f in "${shipped[@]}"; do [ ! -e "$folder/$f" ] || return 1; done; }
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; true; }
trap cleanup EXIT

# The uninstaller copies itself away and returns at once: wait, up to 20 s, for what it does.
uninstall() {
  wine "$folder/uninstall.exe" /S >/dev/null 2>&1
  for _ in $(seq 200); do "$@" && break; sleep 0.1; done
}

wine reg delete 'HKCU\Software\Kelo' /f >/dev/null 2>&1
wine "$setup" /S >/dev/null 2>&1
check "the installer ends well" test $? = 0
check "everything is installed into the user's program folder" all_there
check "the Start menu has the clock" test -f "$shortcut"
check "the uninstaller is registered for this user" \
  test "$(reg_text "$uninstall_key" QuietUninstallString)" = "\"$(winepath -w "$folder" 2>/dev/null)\\uninstall.exe\" /S"

start_clock "$folder/mirtel.exe"
check "the installed clock shows its window" test -n "$window"
window_pid=$(xprop -id "$window" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')
check "the window is the installed program's" \
  bash -c 'tr "\0" "\n" < /proc/$1/cmdline | grep -qi "Programs.MIRTEL.mirtel.exe"' _ "$window_pid"
check "the window carries the program's icon" \
  bash -c 'xprop -id "$1" _NET_WM_ICON | grep -q "Icon ([1-9][0-9]* x [1-9][0-9]*)"' _ "$window"
sleep 1
check "the clock wrote its key" test "$(reg_values "$key")" = 27

wine "$setup" /S >/dev/null 2>&1
check "the installer will not replace a running clock" test $? != 0
wine "$folder/uninstall.exe" /S >/dev/null 2>&1
sleep 2
check "the uninstaller leaves a running clock's files alone" all_there
kill "$pid" 2>/dev/null
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
pid=

# A sound of the user's own beside the shipped ones stays, and so does its folder.
echo mine > "$folder/sounds/mine.wav"
uninstall none_there
check "the uninstaller removes what it installed" none_there
check "a sound the user added stays" test -f "$folder/sounds/mine.wav"
check "the Start menu entry goes" test ! -e "$shortcut"
check "the uninstaller's registration goes" bash -c '! wine reg query "$1" >/dev/null 2>&1' _ "$uninstall_key"
check "the clock's key stays as it was" test "$(reg_values "$key")" = 27

rm -rf "$folder"
wine "$setup" /S >/dev/null 2>&1
uninstall test ! -e "$folder"
check "with nothing else in it, the program folder goes too" test ! -e "$folder"

echo "installer test took $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
