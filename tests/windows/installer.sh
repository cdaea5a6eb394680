#!/usr/bin/env bash
# The installer under Wine: a silent per-user install, the clock started from where it was
# installed, and a silent uninstall that takes away what it installed and leaves the clock's
# key; starting at log-on only when asked, and undone by the uninstaller; the settings key
# removed only when asked; the Apps entry; the installer's and uninstaller's own texts and
# picture. Run by scripts/run-windows-tests.sh, which provides WINEPREFIX and an X server.
# Usage: installer.sh SETUP_EXE
set -uo pipefail
setup=$1
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
source "$here/windows/start-clock.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}"

started=$SECONDS
version=$(basename "$setup" | sed -nE 's/^mirtel-([0-9.]+)-setup\.exe$/\1/p')
key='HKCU\Software\Kelo\MIRTEL'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRTEL'
reg_values() { wine reg query "$1" 2>/dev/null | tr -d '\r' | grep -c 'REG_'; }
reg_text() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
reg_dword() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_DWORD *//p"; }
# cmd quotes what it echoes when it holds a space.
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r"')" 2>/dev/null; }

folder="$(unix_path '%LOCALAPPDATA%')/Programs/MIRTEL"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/MIRTEL 時計.lnk"
# The Startup folder, wherever this system keeps it (Wine spells it StartUp).
startup=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' /v Startup 2>/dev/null |
          tr -d '\r' | sed -n 's/^ *Startup *REG_EXPAND_SZ *//Ip')
at_logon="$(unix_path "$startup")/MIRTEL 時計.lnk"
shipped=(mirtel.exe Razeror.html LICENSE.txt COPYRIGHT.txt uninstall.exe sounds/アラーム.wav sounds/カウントダウン終了.wav
         sounds/十五分の時報.wav sounds/正時の時報.wav)
all_there() { local f; for f in "${shipped[@]}"; do [ -f "$folder/$f" ] || return 1; done; }
none_there() { local f; for f in "${shipped[@]}"; do [ ! -e "$folder/$f" ] || return 1; done; }
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; true; }
trap cleanup EXIT

# The uninstaller copies itself away and returns at once: wait, up to 20 s, for what it does.
# uninstall [SWITCH...] -- CONDITION...
uninstall() {
  local switches=()
  while [ "$1" != -- ]; do switches+=("$1"); shift; done
  shift
  wine "$folder/uninstall.exe" /S "${switches[@]}" >/dev/null 2>&1
  for _ in $(seq 200); do "$@" && break; sleep 0.1; done
}
# Done once the uninstaller's registration, the last thing it removes before the settings, is gone.
uninstalled() { none_there && ! wine reg query "$uninstall_key" >/dev/null 2>&1; }
# A shortcut names its target and its description in UTF-16.
lnk_says() { python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$1" "$2"; }
strings_of() { python3 "$here/windows/nsis-strings.py" "$1" | tr '\0' '\n'; }
# Half-width katakana, U+FF61 to U+FF9F, as UTF-8.
half_width='\xef(\xbd[\xa1-\xbf]|\xbe[\x80-\x9f])'
texts_are_windows_own() { # installer: no half-width katakana, no NSIS line, some Japanese
  local texts; texts=$(strings_of "$1")
  ! grep -qP "$half_width" <<<"$texts" && ! grep -qi 'nullsoft' <<<"$texts" && grep -q 'インストール' <<<"$texts"
}

wine reg delete 'HKCU\Software\Kelo' /f >/dev/null 2>&1
wine "$setup" /S >/dev/null 2>&1
check "the installer ends well" test $? = 0
check "everything is installed into the user's program folder" all_there
check "the Start menu has the clock" test -f "$shortcut"
check "the Start menu entry is found by 時計 and by MIRTEL" \
  bash -c '[[ $(basename "$1") == *MIRTEL* && $(basename "$1") == *時計* ]]' _ "$shortcut"
check "the Start menu entry starts the installed clock" lnk_says "$shortcut" 'mirtel.exe'
check "the Start menu entry describes the clock" lnk_says "$shortcut" '時報・アラーム'
check "the Startup folder is known ($startup)" test -n "$startup"
check "the clock does not start at log-on unless asked" test ! -e "$at_logon"
check "the licence lies beside the program" \
  cmp -s <(tr -d '\r' < "$folder/LICENSE.txt") "$here/../LICENSE"
check "the Apps entry shows the version" test "$(reg_text "$uninstall_key" DisplayVersion)" = "$version"
check "the Apps entry shows the publisher" test -n "$(reg_text "$uninstall_key" Publisher)"
size_kib=$(( $(reg_dword "$uninstall_key" EstimatedSize) ))
folder_kib=$(( $(find "$folder" -type f -printf '%s+') 0 ))
folder_kib=$((folder_kib / 1024))
echo "EstimatedSize $size_kib KiB, the folder $folder_kib KiB"
check "the Apps entry shows the size of what was installed" \
  test "$size_kib" -ge $((folder_kib * 95 / 100)) -a "$size_kib" -le $((folder_kib * 105 / 100 + 4))
check "the installer's texts are full-width Japanese, with no NSIS line" texts_are_windows_own "$setup"
check "the uninstaller's texts are full-width Japanese, with no NSIS line" texts_are_windows_own "$folder/uninstall.exe"
check "the uninstall button reads アンインストール(&U)" grep -qx 'アンインストール(&U)' <(strings_of "$folder/uninstall.exe")
check "the installer carries a picture of its own, not NSIS's" \
  bash -c 'python3 "$1" --contains "$(dirname "$2")/packaging/windows/wizard/wizard.bmp" "$2" &&
           ! python3 "$1" --contains /usr/share/nsis/Contrib/Graphics/Wizard/win.bmp "$2" &&
           ! python3 "$1" --contains /usr/share/nsis/Contrib/Graphics/Wizard/nsis3-metro.bmp "$2"' \
  _ "$here/windows/nsis-strings.py" "$setup"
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
uninstall -- none_there
check "the uninstaller removes what it installed" none_there
check "a sound the user added stays" test -f "$folder/sounds/mine.wav"
check "the Start menu entry goes" test ! -e "$shortcut"
check "the uninstaller's registration goes" bash -c '! wine reg query "$1" >/dev/null 2>&1' _ "$uninstall_key"
check "the clock's key stays as it was" test "$(reg_values "$key")" = 27

rm -rf "$folder"
wine "$setup" /S >/dev/null 2>&1
uninstall -- uninstalled
check "with nothing else in it, the program folder goes too" test ! -e "$folder"

# Starting at log-on: the switch, the choice kept by a new install, undone by the uninstaller.
wine "$setup" /S /AUTOSTART >/dev/null 2>&1
check "/AUTOSTART starts the clock at log-on" test -f "$at_logon"
check "the log-on entry starts the installed clock" lnk_says "$at_logon" 'mirtel.exe'
wine "$setup" /S >/dev/null 2>&1
check "installing again keeps the clock starting at log-on" test -f "$at_logon"
uninstall -- uninstalled
check "the uninstaller undoes starting at log-on" test ! -e "$at_logon"
check "a silent uninstall keeps the settings key" test "$(reg_values "$key")" = 27

# The settings key goes only when asked.
wine "$setup" /S >/dev/null 2>&1
uninstall /REMOVESETTINGS -- bash -c '! wine reg query "$1" >/dev/null 2>&1' _ "$key"
check "/REMOVESETTINGS removes the settings key" bash -c '! wine reg query "$1" >/dev/null 2>&1' _ "$key"
check "and the vendor key left empty" bash -c '! wine reg query "$1" >/dev/null 2>&1' _ 'HKCU\Software\Kelo'

echo "installer test took $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
