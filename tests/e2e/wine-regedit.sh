#!/bin/bash
# The settings file through the registry editor of Windows, as Wine plays it in a Japanese
# locale (code page 932), and back: what the clock writes imports with every value, type and
# name unchanged, and a Version 5.00 file that nothing changed is written back byte for byte.
#   wine-regedit.sh REG_FILE_TOOL FIXTURES
set -euo pipefail

tool=$1
fixtures=$2

for program in wine wineboot wineserver; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed"
        exit 77
    fi
done

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
finish() {
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT

# The Japanese locale from the system, or built here when the system has not generated it.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    mkdir -p "$scratch/locale"
    localedef -i ja_JP -f UTF-8 "$scratch/locale/ja_JP.UTF-8"
    export LOCPATH=$scratch/locale
fi
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

fail() {
    echo "FAIL: $*"
    exit 1
}

wineboot --init >/dev/null 2>&1
wineserver -w
wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP | grep -q 'REG_SZ *932' ||
    fail "Wine's code page is not 932"

mkdir -p "$scratch/config/mirtel"
reg=$scratch/config/mirtel/registry.reg
key='HKEY_CURRENT_USER\Software\Kelo'

import() { wine regedit /S "$1" && wineserver -w; }
export_key() {
    rm -f "$1"
    wine regedit /E "$1" "$key" && wineserver -w
    [ -s "$1" ] || fail "regedit exported nothing"
}
forget() { wine reg delete 'HKCU\Software\Kelo' /f >/dev/null && wineserver -w; }
format_is() {
    local got
    got=$("$tool" format "$reg")
    [ "$got" = "$1" ] || fail "$2: the file is $got, not $1"
}
# Keys, names, types and bytes of every value, in one order.
same_values() {
    "$tool" dump "$1" | sort >"$scratch/a"
    "$tool" dump "$2" | sort >"$scratch/b"
    diff "$scratch/a" "$scratch/b" || fail "$3: the values differ"
}

# 1. Version 5.00 as regedit exports it, Japanese paths, a Japanese key with an expandable
#    string and a multi-string.
import "$fixtures/regedit5_wine_ja.reg"
export_key "$scratch/export1.reg"
cp "$scratch/export1.reg" "$reg"
"$tool" save "$reg"
cmp "$scratch/export1.reg" "$reg" || fail "5.00: a save that changed nothing changed the file"
"$tool" save "$reg" 2 'C:\新しい\鐘 "朝".wav'
format_is 5.00 "5.00 after a change"
forget
import "$reg"
export_key "$scratch/export2.reg"
cmp "$reg" "$scratch/export2.reg" || fail "5.00: regedit exports something else than the clock wrote"
echo "ok: Version 5.00"

# 2. REGEDIT4 in code page 932, with 表, ソ and 能 (trail byte 0x5c) and "朝" before a quote.
forget
cp "$fixtures/regedit4_cp932_ja.reg" "$reg"
"$tool" save "$reg"
cmp "$fixtures/regedit4_cp932_ja.reg" "$reg" || fail "932: a save that changed nothing changed the file"
"$tool" save "$reg" 2 '\\server\表\ソ能 "朝".wav'
format_is REGEDIT4-932 "932 after a change"
import "$reg"
export_key "$scratch/export3.reg"
same_values "$reg" "$scratch/export3.reg" "932"
echo "ok: REGEDIT4 in code page 932"

# 3. A file the clock made: ASCII REGEDIT4 until its first Japanese path.
forget
rm -f "$reg"
"$tool" save "$reg"
format_is REGEDIT4 "a new file"
import "$reg"
export_key "$scratch/export4.reg"
same_values "$reg" "$scratch/export4.reg" "ASCII"
"$tool" save "$reg" 1 'C:\Windows\Media\時報.wav'
format_is 5.00 "a new file with a Japanese path"
forget
import "$reg"
export_key "$scratch/export5.reg"
same_values "$reg" "$scratch/export5.reg" "ASCII made 5.00"
echo "ok: the clock's own file"
