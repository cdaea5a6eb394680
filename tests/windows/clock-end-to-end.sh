#!/usr/bin/env bash
# mirtel.exe under Wine: the first start's key, the window as the system sees it, the menu from
# the mouse and the keyboard, one clock per session, the quit that saves the position, the
# settings dialog, and the confirmation box's make-up and answers. Run by scripts/run-windows-tests.sh,
# which provides WINEPREFIX and an X server. Usage: clock-end-to-end.sh MIRTEL_EXE PROBE_EXE
set -uo pipefail
clock=$1 probe=$2
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
source "$here/windows/start-clock.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}"

key='HKCU\Software\Kelo\MIRTEL'
reg_values() { wine reg query "$key" 2>/dev/null | tr -d '\r' | grep -c 'REG_'; }
reg_dword() {
  local v
  v=$(wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }')
  [ -n "$v" ] && printf '%d\n' "$v"
}
probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
field() { probe state | sed -n "s/^$1=//p"; }

wm=
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
cleanup() { [ -n "$wm" ] && kill "$wm" 2>/dev/null; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; true; }
trap cleanup EXIT

wine reg delete 'HKCU\Software\Kelo' /f >/dev/null 2>&1
started=$(date +%s%N)
start_clock "$clock"
check "the clock's window is shown" test -n "$window"
echo "shown $(( ($(date +%s%N) - started) / 1000000 )) ms after the start"
sleep 1

check "the first start writes 27 values" test "$(reg_values)" = 27
check "Top is the designed 481" test "$(reg_dword Top)" = 481
check "Left is the designed 243" test "$(reg_dword Left)" = 243
check "the caption reads 時計" test "$(field title)" = "U+6642 U+8A08 "
check "the client area is 153 x 32 with nothing below the buttons" test "$(field client)" = 153x32
check "the window has a caption bar and no caption buttons" \
  bash -c '[ "$1" = 1 ] && [ "$2" = 0 ]' _ "$(field caption)" "$(field sysmenu)"
check "the window stands at the stored place" bash -c '[ "$1" = 243 ] && [ "$2" = 481 ]' _ "$(field left)" "$(field top)"
check "the window has no taskbar button" \
  bash -c 'xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR' _ "$window"
check "the window is not on top by default" test "$(field topmost)" = 0
check "the window leaves its buttons out of its own repaints" test "$(field clipchildren)" = 1

# The menu opens on the right button's release over each of the five buttons, at the pointer,
# and from the keyboard (Shift+F10, the Menu key) at the window's left edge under the buttons.
menu_field() { probe menu | sed -n "s/^$1=//p"; }
menu_at() { # the menu is shown with its top-left corner at X Y
  [ "$(menu_field shown)" = 1 ] && [ "$(menu_field left) $(menu_field top)" = "$1 $2" ]
}
wait_menu() { # until the menu's shown is 1 or 0, for at most 3 s
  for _ in $(seq 30); do [ "$(menu_field shown)" = "$1" ] && break; sleep 0.1; done
}
close_menu() {
  xdotool key Escape
  wait_menu 0
}
cx=$(field clientleft) cy=$(field clienttop)
for button in 1:12 2:36 3:60 start:92 reset:132; do
  x=$((cx + ${button#*:})) y=$((cy + 24))
  xdotool mousemove "$x" "$y" click 3
  wait_menu 1
  check "a right-button release over the button ${button%%:*} opens the menu at the pointer" menu_at "$x" "$y"
  close_menu
done
check "Escape closes the menu, the clock running on" \
  bash -c '[ "$1" = 0 ] && kill -0 "$2"' _ "$(menu_field shown)" "$pid"
check "a right-button click on a button leaves it up" test "$(field client)" = 153x32
xdotool mousemove "$((cx + 140))" "$((cy + 200))"
for keys in shift+F10 Menu; do
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  sleep 0.3
  xdotool key "$keys"
  wait_menu 1
  check "$keys opens the menu at the window, under the buttons" menu_at "$cx" "$((cy + 33))"
  close_menu
done

wine "$clock" >/dev/null 2>&1
second=$?
check "a second start ends at once, leaving one clock" test "$(probe count)" = count=1
check "a second start that the running clock answered ends with 0" test "$second" = 0

probe move 300 200
sleep 0.3
date_point "$window"
quit_from_menu "$date_x" "$date_y"
check "終了 ends the clock" bash -c '! kill -0 "$1" 2>/dev/null' _ "$pid"
check "終了 saves Top and Left" bash -c '[ "$1" = 200 ] && [ "$2" = 300 ]' _ "$(reg_dword Top)" "$(reg_dword Left)"
check "終了 writes nothing else" test "$(reg_values)" = 27

# On top, fixed in place, hidden for two seconds by a click.
for option in Option1 Option2 Option4; do wine reg add "$key" /v $option /t REG_DWORD /d 1 /f >/dev/null 2>&1; done
wine reg add "$key" /v Hide /t REG_DWORD /d 2 /f >/dev/null 2>&1
start_clock "$clock"
sleep 1
check "Option1 puts the clock on top" test "$(field topmost)" = 1
check "Option2 takes the frame away" test "$(field caption)" = 0
check "the frameless client area is 153 x 32" test "$(field client)" = 153x32
check "the clock starts where it was quit" bash -c '[ "$1" = 300 ] && [ "$2" = 200 ]' _ "$(field left)" "$(field top)"
check "the window manager keeps it above the others" \
  bash -c 'xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE' _ "$window"
xdotool mousemove 310 208 click 1
sleep 0.3
check "a click hides the clock" test "$(field visible)" = 0
for _ in $(seq 80); do [ "$(field visible)" = 1 ] && break; sleep 0.1; done
check "it comes back by itself" test "$(field visible)" = 1
# Shown again with SW_SHOWNOACTIVATE; whether it takes the focus is not checked here: openbox
# focuses every newly mapped window and Wine accepts it.
quit_from_menu 310 208
check "終了 ends the frameless clock too" bash -c '! kill -0 "$1" 2>/dev/null' _ "$pid"

# The settings dialog: opened from the menu on the right button's release, filled from the key,
# its fields stepped by the system's up-down control, saved with 保存終了.
start_clock "$clock"
sleep 1
dialog_value() { probe dialog | sed -n "s/^$1=//p"; }
open_settings 310 208
check "設定 opens the settings dialog" test -n "$settings"
probe dialog > "$WINEPREFIX/dialog.txt"
dialog_field() { sed -n "s/^$1=//p" "$WINEPREFIX/dialog.txt"; }
check "the dialog's client area is 423 x 276" test "$(dialog_field client)" = 423x276
check "the tab control has five pages" test "$(dialog_field 900.pages)" = 5
check "the first page shows first" \
  bash -c '[ "$1 $2 $3" = "0 1 0" ]' _ "$(dialog_field 900.current)" "$(dialog_field 1001.visible)" "$(dialog_field 1111.visible)"

# The pages turn from the keyboard as in the system's property sheets: Ctrl+Tab to the next,
# Ctrl+Shift+Tab back, round past the first to the last.
wait_dialog() { # until the dialog's FIELD reads VALUE, for at most 2 s
  for _ in $(seq 20); do [ "$(dialog_value "$1")" = "$2" ] && break; sleep 0.1; done
}
xdotool key ctrl+Tab
wait_dialog 900.current 1
probe dialog > "$WINEPREFIX/pages.txt"
page_field() { sed -n "s/^$1=//p" "$WINEPREFIX/pages.txt"; }
check "Ctrl+Tab turns to the second page" \
  bash -c '[ "$1 $2 $3" = "1 0 1" ]' _ "$(page_field 900.current)" "$(page_field 1001.visible)" "$(page_field 1111.visible)"
xdotool key ctrl+shift+Tab ctrl+shift+Tab
wait_dialog 900.current 4
probe dialog > "$WINEPREFIX/pages.txt"
check "Ctrl+Shift+Tab turns back round to the last page" \
  bash -c '[ "$1 $2 $3" = "4 0 1" ]' _ "$(page_field 900.current)" "$(page_field 1001.visible)" "$(page_field 1419.visible)"
check "the sound list has eight rows, the first chosen" \
  bash -c '[ "$1" = 8 ] && [ "$2" = 0 ]' _ "$(dialog_field 1001.rows)" "$(dialog_field 1001.selected)"
check "the countdown fields show 3, 5 and 10 minutes" \
  bash -c '[ "$1 $2 $3" = "3 5 10" ] && [ "$4 $5 $6" = "3 5 10" ]' _ \
  "$(dialog_field 1260.pos)" "$(dialog_field 1262.pos)" "$(dialog_field 1264.pos)" \
  "$(dialog_field 1240.text)" "$(dialog_field 1242.text)" "$(dialog_field 1244.text)"
check "the hide field shows the stored 2 seconds" \
  bash -c '[ "$1" = 2 ] && [ "$2" = 2 ]' _ "$(dialog_field 1366.pos)" "$(dialog_field 1346.text)"
check "the options stored show as check boxes" \
  bash -c '[ "$1$2$3$4$5" = 11010 ]' _ "$(dialog_field 1304.check)" "$(dialog_field 1305.check)" \
  "$(dialog_field 1306.check)" "$(dialog_field 1307.check)" "$(dialog_field 1308.check)"
check "the chime's radio button is the stored one" test "$(dialog_field $((1111 + $(reg_dword Jiho))).check)" = 1
check "a timer that is off has its fields disabled" \
  bash -c '[ "$1" = 0 ] && [ "$2" = 0 ]' _ "$(dialog_field 1121.check)" "$(dialog_field 1131.enabled)"
check "the buttons read 保存終了, 変更破棄 and Ｈｅｌｐ" \
  bash -c '[ "$1|$2|$3" = "U+4FDD U+5B58 U+7D42 U+4E86 |U+5909 U+66F4 U+7834 U+68C4 |U+FF28 U+FF45 U+FF4C U+FF50 " ]' _ \
  "$(dialog_field 902.caption)" "$(dialog_field 903.caption)" "$(dialog_field 904.caption)"

# The hide field's up arrow steps 2 to 3 through the system's up-down control; then
# 西暦を４桁で表示 is checked.
probe press 1366 up
wait_dialog 1366.pos 3
check "the up arrow steps the hide field to 3" \
  bash -c '[ "$1" = 3 ] && [ "$2" = 3 ]' _ "$(dialog_value 1366.pos)" "$(dialog_value 1346.text)"
probe click 1308
wait_dialog 1308.check 1
check "a click on 西暦を４桁で表示 checks it" test "$(dialog_value 1308.check)" = 1
probe click 902
wait_gone 設定 100 0.05
sleep 0.3
check "保存終了 closes the dialog" test -z "$(visible_window 設定)"
check "保存終了 writes the 35 values" test "$(reg_values)" = 35
check "the four-digit year is saved" test "$(reg_dword Option5)" = 1
check "the stepped hide field is saved" test "$(reg_dword Hide)" = 3
check "the countdowns are saved as shown" \
  bash -c '[ "$1 $2 $3" = "3 5 10" ]' _ "$(reg_dword DM1)" "$(reg_dword DM2)" "$(reg_dword DM3)"

# "Windows" → "再起動" → "いいえ": asked, and nothing happens.
ask_restart() { # $question is the box's X id, empty when none came
  open_menu_item 310 208 Down Down Right Down Return
  question=$(wait_for_window 確認)
  sleep 0.3
}
ask_restart
check "再起動 asks first, in a box captioned 確認" test -n "$question"
probe box > "$WINEPREFIX/box.txt"
box_field() { sed -n "s/^$1=//p" "$WINEPREFIX/box.txt"; }
check "the box's buttons read はい(&Y) and いいえ(&N), whatever the system's language" \
  bash -c '[ "$1|$2" = "U+306F U+3044 (&Y)|U+3044 U+3044 U+3048 (&N)" ]' _ "$(box_field 6.caption)" "$(box_field 2.caption)"
check "the box has these two buttons and no other" test "$(grep -c '\.caption=' "$WINEPREFIX/box.txt")" = 2
check "はい(&Y) is the default button, for Enter" test "$(box_field default)" = 6
check "いいえ(&N) is the cancel button, enabled, for Escape and the close box" \
  bash -c '[ "$1 $2" = "1 1" ]' _ "$(box_field 2.enabled)" "$(box_field 2.visible)"
check "the box has a system menu and a close box that is not taken away" \
  bash -c '[ "$1 $2" = "1 0" ] && [ "$3" != greyed ] && [ "$3" != missing ] && [ "$4" = available ]' _ \
  "$(box_field sysmenu)" "$(box_field noclose)" "$(box_field close)" "$(box_field closebutton)"
# Escape, then the close box (the window manager's Close, which Wine passes on only while the
# system menu's Close is enabled), then いいえ by its key: each answers no.
box_gone() { wait_gone 確認 30 0.1; }
xdotool key Escape
check "Escape closes the question" box_gone
check "Escape answers no: the clock runs on" kill -0 "$pid"
ask_restart
check "再起動 asks again" test -n "$question"
xdotool key alt+F4
check "the close box closes the question" box_gone
check "the close box answers no: the clock runs on" kill -0 "$pid"
ask_restart
check "再起動 asks a third time" test -n "$question"
xdotool key n
sleep 1
check "いいえ closes the question" test -z "$(visible_window 確認)"
check "いいえ leaves the clock running" kill -0 "$pid"
check "いいえ writes nothing" test "$(reg_values)" = 35
# A second opening shows what was saved, on the page the first left; 変更破棄 writes nothing.
# The alarms are switched on meanwhile, so that their fields are Tab stops.
for timer in Timer1 Timer2 Timer3; do wine reg add "$key" /v $timer /t REG_DWORD /d 1 /f >/dev/null 2>&1; done
open_settings 310 208
check "the dialog opens again with the saved values" \
  bash -c '[ "$1" = 3 ] && [ "$2" = 1 ]' _ "$(dialog_value 1366.pos)" "$(dialog_value 1308.check)"
probe dialog > "$WINEPREFIX/pages.txt"
check "it opens again on the page last chosen" \
  bash -c '[ "$1 $2 $3" = "4 0 1" ]' _ "$(page_field 900.current)" "$(page_field 1001.visible)" "$(page_field 1419.visible)"
probe press 1366 up
wait_dialog 1366.pos 4
check "the up arrow steps it to 4 before the change is thrown away" test "$(dialog_value 1366.pos)" = 4

# The Tab key of each page: 保存終了, 変更破棄, Ｈｅｌｐ, the page control, then the page's controls
# in the designed order (the up-downs are no Tab stops; the chime's items are one).
declare -A tab_order=(
  [0]="902 903 904 900 1001 1002 1003 1004"
  [1]="902 903 904 900 1111 1131 1132 1133 1134 1135 1136 1137 1138 1139 1121 1122 1123"
  [2]="902 903 904 900 1240 1241 1242 1243 1244 1245"
  [3]="902 903 904 900 1304 1305 1306 1307 1346 1308"
  [4]="902 903 904 900"
)
# The dialog opened again on the page last chosen: Ctrl+Tab goes round to the first.
for _ in $(seq 5); do
  [ "$(dialog_value 900.current)" = 0 ] && break
  xdotool key ctrl+Tab
  sleep 0.2
done
for page in 0 1 2 3 4; do
  wait_dialog 900.current "$page"
  check "the Tab order of page $page is the designed one" test "$(probe taborder)" = "${tab_order[$page]}"
  xdotool key ctrl+Tab
done
check "the hide field's up-down alone steps on the arrow keys" \
  bash -c '[ "$1 $2 $3" = "1 0 0" ]' _ "$(probe arrowkeys 1366)" "$(probe arrowkeys 1151)" "$(probe arrowkeys 1260)"
probe click 903
wait_gone 設定 100 0.05
check "変更破棄 closes the dialog" test -z "$(visible_window 設定)"
check "変更破棄 leaves the stored hide field" test "$(reg_dword Hide)" = 3

quit_from_menu 310 208
check "終了 ends the clock after the dialog" bash -c '! kill -0 "$1" 2>/dev/null' _ "$pid"

# One value spoilt by another program, the user's own countdown, alarm and year beside it: one
# box at the start, centred on the clock, naming the value and the key; none when the dialog
# opens or closes; 保存終了 keeps every value of the user's.
wine reg add "$key" /v Jiho /t REG_SZ /d abc /f >/dev/null 2>&1
for pair in DM1=7 H1=6 M1=30 Timer1=1 Timer2=0 Timer3=0 Option5=1; do
  wine reg add "$key" /v "${pair%=*}" /t REG_DWORD /d "${pair#*=}" /f >/dev/null 2>&1
done
box_count() { probe boxes | sed -n 's/^count=//p'; }
wait_for_a_box() { # up to 15 s
  for _ in $(seq 300); do [ "$(box_count)" = 1 ] && break; sleep 0.05; done
}
wine "$clock" >/dev/null 2>&1 &
pid=$!
wait_for_a_box
probe boxes > "$WINEPREFIX/boxes.txt"
box_field() { sed -n "s/^$1=//p" "$WINEPREFIX/boxes.txt"; }
check "a spoilt value is told in one box at the start" test "$(box_field count)" = 1
check "the box names the value with its fault" grep -q "'Jiho' のﾃﾞｰﾀ型が不正です" "$WINEPREFIX/boxes.txt"
check "the box says where the settings are" grep -qF 'HKEY_CURRENT_USER\Software\Kelo\MIRTEL' "$WINEPREFIX/boxes.txt"
check "the box says what 保存終了 does" grep -q '保存終了' "$WINEPREFIX/boxes.txt"
check "the box is centred on the clock" bash -c '
  read -r bx by bw bh <<< "$1"; read -r ox oy ow oh <<< "$2"
  dx=$(( (bx + bw / 2) - (ox + ow / 2) )); dy=$(( (by + bh / 2) - (oy + oh / 2) ))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]' _ "$(box_field box)" "$(box_field owner)"
echo "start-up box at $(box_field box), clock at $(box_field owner)"
probe boxes ok >/dev/null
window=$(wait_for_window 時計 300)
check "the clock comes up once the box is answered" test -n "$window"
sleep 0.5
date_point "$window"
open_settings "$date_x" "$date_y"
check "the dialog's opening tells nothing again" test "$(box_count)" = 0
probe dialog > "$WINEPREFIX/dialog.txt"
check "the dialog shows the user's countdown, alarm and year" \
  bash -c '[ "$1 $2 $3 $4 $5" = "7 6 30 1 1" ]' _ "$(dialog_field 1240.text)" "$(dialog_field 1131.text)" \
  "$(dialog_field 1132.text)" "$(dialog_field 1121.check)" "$(dialog_field 1308.check)"
check "the spoilt chime mode shows its start value, なし" test "$(dialog_field 1111.check)" = 1
probe click 902
wait_gone 設定 100 0.05
sleep 0.5
check "closing the dialog tells nothing again" test "$(box_count)" = 0
check "保存終了 keeps the user's values" \
  bash -c '[ "$1 $2 $3 $4 $5" = "7 6 30 1 1" ]' _ "$(reg_dword DM1)" "$(reg_dword H1)" "$(reg_dword M1)" \
  "$(reg_dword Timer1)" "$(reg_dword Option5)"
check "保存終了 writes the chime mode back as a number" test "$(reg_dword Jiho)" = 0
# A value spoilt while the clock runs is told when the dialog meets it, over the dialog, and
# not again when the clock reloads after the dialog.
wine reg add "$key" /v DS3 /t REG_SZ /d x /f >/dev/null 2>&1
open_menu_item "$date_x" "$date_y" Down Return
wait_for_a_box
probe boxes > "$WINEPREFIX/boxes.txt"
check "the dialog tells of the new fault in one box" test "$(box_field count)" = 1
check "the box names the new fault alone" \
  bash -c 'grep -q "'"'DS3' のﾃﾞｰﾀ型が不正です"'" "$1" && ! grep -q Jiho "$1"' _ "$WINEPREFIX/boxes.txt"
check "the box is centred on the dialog" bash -c '
  read -r bx by bw bh <<< "$1"; read -r ox oy ow oh <<< "$2"
  dx=$(( (bx + bw / 2) - (ox + ow / 2) )); dy=$(( (by + bh / 2) - (oy + oh / 2) ))
  [ "$ow" -gt 300 ] && [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]' _ "$(box_field box)" "$(box_field owner)"
echo "dialog's box at $(box_field box), dialog at $(box_field owner)"
probe boxes ok >/dev/null
wait_for_window 設定 >/dev/null
sleep 0.5
probe click 903
wait_gone 設定 100 0.05
sleep 0.5
check "the reload after 変更破棄 tells nothing again" test "$(box_count)" = 0
quit_from_menu "$date_x" "$date_y"
check "終了 ends the clock" bash -c '! kill -0 "$1" 2>/dev/null' _ "$pid"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
