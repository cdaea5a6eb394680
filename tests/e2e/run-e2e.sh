#!/usr/bin/env bash
# The real clock under Xvfb with a real window manager (openbox, kwin or mutter), driven with
# xdotool and read with xprop, xwininfo and xwd. Usage:
#   run-e2e.sh MIRTEL RAW_BURSTS XWD_COLOURS [WINDOW_MANAGER]
set -uo pipefail
mirtel=$(realpath "$1")
bursts=$(realpath "$2")
colours=$(realpath "$3")
export MIRTEL_WM=${4:-openbox}
source "$(dirname "$0")/../../scripts/x-session.sh"

source "$(dirname "$0")/../checks.sh"

start_x_session || exit 1
echo "window manager: $(wm_name)"
# A grey desktop, so that black on the screen is the clock's own.
xsetroot -solid '#808080'


# Starts the clock with its own settings folder and sound output. Sets WID and CLOCK.
start_clock() { # name, then an optional command prefix (faketime ...)
  local name=$1; shift
  export XDG_CONFIG_HOME="$work/$name"
  mkdir -p "$XDG_CONFIG_HOME"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name/out.raw" \
    setsid "$@" "$mirtel" >"$work/$name/log" 2>&1 &
  CLOCK=$!
  pids+=($CLOCK)
  WID=""
  if ! wait_for 10 find_window; then
    echo "FAILED: $name: no window"; failed=$((failed + 1))
    kill -- "-$CLOCK" 2>/dev/null
    return 1
  fi
  # Let the window manager frame it.
  sleep 0.5
}

find_window() {
  WID=$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null | head -n1)
  [ -n "$WID" ]
}

# Opens the right-button menu and chooses with the keys given.
choose_from_menu() {
  xdotool mousemove --window "$WID" 100 8 click 3
  sleep 0.3
  xdotool key "$@"
}

# Quits through the right-button menu, so that the clock ends as a user ends it. "終了" is
# the menu's last item.
quit_clock() {
  choose_from_menu Up Return
  wait_for 5 sh -c "! kill -0 $CLOCK 2>/dev/null" || kill -- "-$CLOCK" 2>/dev/null
  wait "$CLOCK" 2>/dev/null
}

client_size() { xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
client_height() { xwininfo -id "$WID" | awk '/Height:/{print $2}'; }
map_state() { xwininfo -id "$WID" | awk '/Map State:/{print $3}'; }

# KWin makes the client of a decorated window at least as tall as its decoration's top and
# bottom edges together (Breeze here: a title bar of 41 rows and no bottom edge), whatever the
# size hints or the window type say, and does so for every program (xlogo -geometry 153x32
# gets 153 x 41 too); the others give the client the 32 rows it asks for.
collapsed_ok() {
  local size
  size=$(client_size)
  if [ "$MIRTEL_WM" = kwin ]; then
    [ "${size%x*}" = 153 ] && [ "${size#*x}" -ge 32 ] && [ "${size#*x}" -le 48 ]
  else
    [ "$size" = 153x32 ]
  fi
}

# Colours of a rectangle of the client area, as "colours=N" and "RRGGBB count" lines.
colours_of() { # x y width height
  xwd -silent -id "$WID" >"$work/shot.xwd" && "$colours" "$work/shot.xwd" "$@"
}

# Below the buttons of a collapsed window there is only the window's own background, the
# colour between the date and the time.
nothing_below_buttons() {
  local h background
  h=$(client_height)
  [ "$h" -gt 33 ] || return 0
  background=$(colours_of 80 1 1 1 | sed -n 2p | cut -d' ' -f1)
  colours_of 0 33 153 $((h - 33)) >"$work/below"
  grep -q '^colours=1$' "$work/below" && grep -q "^$background " "$work/below"
}

# A panel shows black and the yellow of its digits.
panel_shows() { # x width
  colours_of "$1" 34 "$2" 22 >"$work/panel"
  grep -q '^000000 ' "$work/panel" && grep -q '^FFFF00 ' "$work/panel"
}

active_window() { xdotool getactivewindow 2>/dev/null; }

# What a window told the window manager (flags, functions, decorations) and what the window
# manager then offers.
motif_hints() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p'; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
offers_none_of() { # window, then action names
  local w=$1; shift
  local actions
  actions=$(allowed_actions "$w")
  for a in "$@"; do ! grep -q "_NET_WM_ACTION_$a\b" <<<"$actions" || return 1; done
}
offers() { allowed_actions "$1" | grep -q "_NET_WM_ACTION_$2\b"; }

# The windows of the clock's process that are on the screen now, the clock itself included.
visible_windows() { xdotool search --onlyvisible --pid "$CLOCK" 2>/dev/null | sort -u | wc -l; }
window_named() { xdotool search --all --onlyvisible --pid "$CLOCK" --name "^$1\$" 2>/dev/null | head -n1; }
# Waits up to 5 s for the clock's window NAME and prints it, nothing when none came.
wait_for_window() {
  wait_for 5 sh -c "xdotool search --all --onlyvisible --pid $CLOCK --name '^$1\$' >/dev/null" && window_named "$1"
}
# Closes WINDOW, named NAME, with Escape and waits up to 3 s for it to go.
close_with_escape() {
  xdotool key --window "$1" Escape 2>/dev/null
  wait_for 3 sh -c "! xdotool search --all --onlyvisible --pid $CLOCK --name '^$2\$' >/dev/null"
}
# What a window manager offers whatever the hints say: openbox keeps close and minimise on
# every decorated window, KWin minimise on every window that takes input (the clock comes back
# by itself when minimised).
case "$MIRTEL_WM" in
  openbox) kept_anyway="CLOSE MINIMIZE" ;;
  kwin) kept_anyway="MINIMIZE" ;;
  *) kept_anyway="" ;;
esac
not_kept() { for a in "$@"; do [[ " $kept_anyway " == *" $a "* ]] || echo "$a"; done; }

# Left, right, top and bottom; a frameless window may have none set (KWin, mutter).
frame_extents() {
  local e
  e=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  echo "${e:-0, 0, 0, 0}"
}

outer_corner() {
  local x y l t
  x=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/{print $4}')
  read -r l _ t _ < <(frame_extents | sed -e 's/,//g')
  echo "$((x - l)),$((y - t))"
}

# A settings file as the first start writes it, with some values set otherwise.
write_settings() { # name, then lines such as '"DM1"=dword:00000000'
  local dir="$work/$1/mirtel"; shift
  mkdir -p "$dir"
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n'
    for v in '"Jiho"=dword:00000000' '"Top"=dword:000001e1' '"Left"=dword:000000f3' \
             '"H1"=dword:00000000' '"M1"=dword:00000000' '"S1"=dword:00000000' \
             '"H2"=dword:00000000' '"M2"=dword:00000000' '"S2"=dword:00000000' \
             '"H3"=dword:00000000' '"M3"=dword:00000000' '"S3"=dword:00000000' \
             '"DM1"=dword:00000003' '"DS1"=dword:00000000' '"DM2"=dword:00000005' \
             '"DS2"=dword:00000000' '"DM3"=dword:0000000a' '"DS3"=dword:00000000' \
             '"Hide"=dword:00000005' '"Timer1"=dword:00000000' '"Timer2"=dword:00000000' \
             '"Timer3"=dword:00000000' '"Option1"=dword:00000000' '"Option2"=dword:00000000' \
             '"Option3"=dword:00000000' '"Option4"=dword:00000000' '"Option5"=dword:00000000'; do
      local name=${v%%=*}
      local override
      override=$(printf '%s\n' "$@" | grep -F "$name=" || true)
      echo "${override:-$v}"
    done
    printf '%s\n' "$@" | grep '^"Sound' || true
  } >"$dir/registry.reg"
}

sox -q -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 0.2 sine 660 vol 0.5

echo "--- first start"
if start_clock first; then
check "outer top-left at 243,481" test "$(outer_corner)" = "243,481"
check "client 153 x 32 (KWin: 153 wide, as tall as its caption)" collapsed_ok
check "nothing of the panel row below the buttons" nothing_below_buttons
check "title 時計" sh -c "xprop -id $WID _NET_WM_NAME | grep -q '\"時計\"'"
check "no taskbar button" sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "caption bar: move only, border and title (no buttons)" test "$(motif_hints "$WID")" = "0x3, 0x4, 0xa, 0x0, 0x0"
check "no close, minimise or maximise offered (beyond what the window manager keeps anyway)" \
  offers_none_of "$WID" $(not_kept CLOSE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT)
if [ "$MIRTEL_WM" = kwin ]; then
  check "KWin: not in the Alt+Tab switcher" sh -c "xprop -id $WID _NET_WM_STATE | grep -q _KDE_NET_WM_STATE_SKIP_SWITCHER"
fi
reg="$work/first/mirtel/registry.reg"
check "27 values stored" test "$(grep -c '=' "$reg")" = 27
check "Top 481 and Left 243 stored" sh -c "grep -q '\"Top\"=dword:000001e1' $reg && grep -q '\"Left\"=dword:000000f3' $reg"
quit_clock
check "quit through the menu ends the clock" sh -c "! kill -0 $CLOCK 2>/dev/null"
fi

echo "--- countdown"
write_settings countdown '"DM1"=dword:00000000' '"DS1"=dword:00000003' "\"Sound8\"=\"$work/short.wav\""
if start_clock countdown; then
xdotool mousemove --window "$WID" 12 24 click 1
clicked=$(date +%s.%N)
check "panel row shown" wait_for 2 sh -c "test \"\$(xwininfo -id $WID | awk '/Height:/{print \$2}')\" = 57"
check "countdown panel shows its time" panel_shows 2 68
check "stopwatch panel shows its time" panel_shows 75 76
# The device is made ready a few seconds before a sound is due, and SDL's disk driver writes
# its silence from then on: the sound begins where the first burst stands in what it wrote.
wait_for 6 test -s "$work/countdown/out.raw"
opened=$(date +%s.%N)
check "sound begins" wait_for 6 sh -c "'$bursts' '$work/countdown/out.raw' | grep -q '^bursts=[1-9]'"
first_ms=$("$bursts" "$work/countdown/out.raw" | sed -n 's/.*first_ms=\([0-9]*\).*/\1/p')
delay=$(awk -v a="$opened" -v b="$clicked" -v f="${first_ms:-0}" 'BEGIN { printf "%.3f", a - b + f / 1000 }')
echo "countdown sound began ${delay}s after the click"
# The click's time is read after xdotool returns, a few milliseconds after the clock saw it.
check "its length after the click" awk -v d="$delay" 'BEGIN { exit !(d >= 2.8 && d <= 3.8) }'
# The screen as the row collapses, a picture every 16 ms or so: once the rows below the panel
# row's first ones no longer hold the row's black, the window has collapsed, and no later
# picture may show that black in the rows just below the buttons.
x=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/{print $4}')
y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/{print $4}')
for i in $(seq 1 60); do xwd -silent -root >"$work/collapse-$i.xwd"; done
collapsed_frames=0
black_frames=0
for i in $(seq 1 60); do
  below=$("$colours" "$work/collapse-$i.xwd" "$x" $((y + 46)) 153 8 | awk '/^000000 /{n = $2} END {print n + 0}')
  [ "$collapsed_frames" -gt 0 ] || [ "$below" -lt 100 ] || continue
  collapsed_frames=$((collapsed_frames + 1))
  band=$("$colours" "$work/collapse-$i.xwd" "$x" $((y + 34)) 153 6 | awk '/^000000 /{n = $2} END {print n + 0}')
  [ "$band" -gt 600 ] && black_frames=$((black_frames + 1))
done
rm -f "$work"/collapse-*.xwd
echo "collapse: $black_frames of $collapsed_frames pictures after it show the row's black"
check "window collapses again" wait_for 3 collapsed_ok
check "and shows nothing of the panel row" nothing_below_buttons
check "no picture of the collapse shows the row's black" test "$black_frames" = 0
quit_clock
echo "heard: $("$bursts" "$work/countdown/out.raw")"
check "the countdown sound was heard once" sh -c "'$bursts' '$work/countdown/out.raw' | grep -q '^bursts=1 '"
fi

# The outer bottom edge: the client's bottom and the frame below it.
outer_bottom() {
  local y h b
  y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/{print $4}')
  h=$(client_height)
  read -r _ _ _ b < <(frame_extents | sed -e 's/,//g')
  echo "$((y + h + b))"
}
outer_top() { local c; c=$(outer_corner); echo "${c#*,}"; }
screen_bottom=$(xwininfo -root | awk '/Height:/{print $2}')

# A clock parked just above the bottom edge of the screen, with (framed) or without (fixed) its
# frame: the panel row lifts it just enough to be seen whole, and it goes back down after.
bottom_edge() { # name, then extra settings
  local name=$1; shift
  local settings=('"DM1"=dword:00000000' '"DS1"=dword:00000003' "\"Sound8\"=\"$work/short.wav\"" "$@")
  write_settings "$name-measure" "${settings[@]}"
  start_clock "$name-measure" || return
  local collapsed=$(($(outer_bottom) - $(outer_top)))
  quit_clock
  local top=$((screen_bottom - collapsed - 4))
  write_settings "$name" "${settings[@]}" "\"Top\"=dword:$(printf %08x "$top")"
  start_clock "$name" || return
  check "$name: parked 4 rows above the bottom edge" test "$(outer_top)" = "$top"
  xdotool mousemove --window "$WID" 12 24 click 1
  check "$name: panel row shown" wait_for 2 sh -c "test \"\$(xwininfo -id $WID | awk '/Height:/{print \$2}')\" -ge 57"
  sleep 0.3
  check "$name: lifted just enough to show the whole row" test "$(outer_bottom)" = "$screen_bottom"
  check "$name: the countdown panel shows its time" panel_shows 2 68
  check "$name: back at its own place after the row goes" wait_for 5 sh -c "test \"\$(xwininfo -id $WID | awk '/Height:/{print \$2}')\" -lt 57"
  check "$name: at its own top again" wait_for 2 test "$(outer_top)" = "$top"
  quit_clock
  check "$name: the stored place is the user's own" grep -q "\"Top\"=dword:$(printf %08x "$top")" "$work/$name/mirtel/registry.reg"
}

echo "--- at the bottom edge of the screen"
bottom_edge bottom
bottom_edge bottom-fixed '"Option2"=dword:00000001'

echo "--- on top and fixed"
write_settings options '"Option1"=dword:00000001' '"Option2"=dword:00000001'
if start_clock options; then
check "stays on top" sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
check "no frame" test "$(frame_extents)" = "0, 0, 0, 0"
check "client 153 x 32 without frame" test "$(client_size)" = "153x32"
check "outer top-left kept at 243,481" test "$(outer_corner)" = "243,481"
check "no taskbar button without frame" sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
quit_clock
fi

echo "--- fixed: a move by the window manager is undone"
write_settings fixed '"Option2"=dword:00000001'
if start_clock fixed; then
# Each window manager's own modifier for moving a window by any point of it.
case "$MIRTEL_WM" in openbox) modifier=alt ;; *) modifier=super ;; esac
xdotool mousemove --window "$WID" 80 10 sleep 0.2 keydown "$modifier" mousedown 1 \
  mousemove_relative --sync 40 30 sleep 0.1 mousemove_relative --sync 60 40 sleep 0.1 \
  mousemove_relative --sync 100 50 sleep 0.3 mouseup 1 keyup "$modifier"
check "back where it was" wait_for 3 sh -c "test \"\$(xwininfo -id $WID | awk '/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} END{print x \",\" y}')\" = 243,481"
quit_clock
reg="$work/fixed/mirtel/registry.reg"
check "quit saves the old place" sh -c "grep -q '\"Top\"=dword:000001e1' $reg && grep -q '\"Left\"=dword:000000f3' $reg"
fi

echo "--- never minimised"
write_settings minimise
if start_clock minimise; then
xdotool windowminimize "$WID"
[ "$MIRTEL_WM" = kwin ] && { sleep 0.5; xdotool key super+Next; }
sleep 1
check "still shown" test "$(map_state)" = IsViewable
check "in the normal state" sh -c "xprop -id $WID WM_STATE | grep -q 'window state: Normal'"
check "not hidden for the window manager" sh -c "! xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN"
check "still no taskbar button" sh -c "xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
quit_clock
fi

echo "--- click-to-hide leaves the focus where it is"
write_settings hide '"Option4"=dword:00000001' '"Hide"=dword:00000002'
if start_clock hide; then
setsid xlogo -geometry 200x200+600+100 >/dev/null 2>&1 &
pids+=($!)
other=""
wait_for 10 sh -c "xdotool search --onlyvisible --class xlogo >/dev/null" && other=$(xdotool search --onlyvisible --class xlogo | head -n1)
xdotool mousemove --window "$WID" 10 8 click 1
check "hidden by the click" wait_for 2 sh -c "test \"\$(xwininfo -id $WID | awk '/Map State:/{print \$3}')\" != IsViewable"
xdotool windowactivate --sync "$other" 2>/dev/null
check "another window has the focus" test "$(active_window)" = "$other"
check "the clock comes back" wait_for 5 sh -c "test \"\$(xwininfo -id $WID | awk '/Map State:/{print \$3}')\" = IsViewable"
sleep 0.5
check "the other window keeps the focus" test "$(active_window)" = "$other"
check "back without asking for attention" sh -c "! xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION"
quit_clock
fi

echo "--- the menu from the keyboard, the dialogs' caption bars"
write_settings dialogs
# No bus to reach: an exit command answered wrongly would go nowhere.
if start_clock dialogs env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"; then
xdotool mousemove 900 900
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Menu
check "Menu opens the menu" wait_for 3 sh -c "test \$(xdotool search --onlyvisible --pid $CLOCK | sort -u | wc -l) -ge 2"
# The menu takes the keyboard a moment after it shows.
sleep 0.3
xdotool key Escape
check "Escape closes it" wait_for 3 sh -c "test \$(xdotool search --onlyvisible --pid $CLOCK | sort -u | wc -l) -eq 1"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" shift+F10
check "Shift+F10 opens the menu" wait_for 3 sh -c "test \$(xdotool search --onlyvisible --pid $CLOCK | sort -u | wc -l) -ge 2"
# The first item, 設定.
xdotool key Down Return
dialog=$(wait_for_window 設定)
check "the settings dialog opens from the keyboard" test -n "$dialog"
if [ -n "$dialog" ]; then
  sleep 0.3
  check "settings dialog: move and close, border and title" test "$(motif_hints "$dialog")" = "0x3, 0x24, 0xa, 0x0, 0x0"
  check "settings dialog: close offered" offers "$dialog" CLOSE
  check "settings dialog: no minimise or maximise offered (beyond what the window manager keeps anyway)" \
    offers_none_of "$dialog" $(not_kept MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT)
  close_with_escape "$dialog" 設定
fi
# Windows, then its first item: the confirmation box of the shut-down.
choose_from_menu Down Down Right Return
box=$(wait_for_window 確認)
check "the confirmation box opens" test -n "$box"
if [ -n "$box" ]; then
  sleep 0.3
  check "confirmation box: move and close, border and title" test "$(motif_hints "$box")" = "0x3, 0x24, 0xa, 0x0, 0x0"
  check "confirmation box: close offered" offers "$box" CLOSE
  check "confirmation box: no minimise or maximise offered (beyond what the window manager keeps anyway)" \
    offers_none_of "$box" $(not_kept MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT)
  close_with_escape "$box" 確認
fi
quit_clock
fi

echo "--- fixed turned on from the dialog"
write_settings from-dialog
if start_clock from-dialog; then
framed_corner=$(outer_corner)
# The option as the dialog's 保存終了 stores it; the clock applies it when the dialog closes,
# here with 変更破棄 (Escape), which writes nothing.
sed -i 's/"Option2"=dword:00000000/"Option2"=dword:00000001/' "$work/from-dialog/mirtel/registry.reg"
choose_from_menu Down Return
dialog=$(wait_for_window 設定)
check "the settings dialog opens" test -n "$dialog"
if [ -n "$dialog" ]; then
  sleep 0.3
  close_with_escape "$dialog" 設定
fi
find_window
check "no frame after the dialog" wait_for 3 test "$(frame_extents)" = "0, 0, 0, 0"
check "client 153 x 32, as a frameless start gives" wait_for 3 test "$(client_size)" = "153x32"
check "size hints of 153 x 32" sh -c "xprop -id $WID WM_NORMAL_HINTS | grep -q 'minimum size: 153 by 32'"
check "outer top-left kept" test "$(outer_corner)" = "$framed_corner"
check "nothing of the panel row below the buttons" nothing_below_buttons
quit_clock
fi

echo "--- hourly chime"
write_settings chime '"Jiho"=dword:00000001' "\"Sound1\"=\"$work/short.wav\""
if start_clock chime env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$(date +%F) 11:59:58"; then
sleep 3.5
quit_clock
echo "heard: $("$bursts" "$work/chime/out.raw")"
check "the 0.2 s chime was heard once" sh -c "'$bursts' '$work/chime/out.raw' | grep -q '^bursts=1 longest_ms=1[5-9][0-9] \|^bursts=1 longest_ms=20[0-9] '"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
