#!/usr/bin/env bash
# mirtel.exe under Wine on monitors of other DPIs: the clock and the settings dialog told, as the
# system tells them when they are moved, that they now stand on a monitor of 120, 144 or 192
# DPI and back; and a second start that brings a covered clock to the front. Run by
# scripts/run-windows-tests.sh, which provides WINEPREFIX and an X server.
# Usage: dpi.sh MIRTEL_EXE PROBE_EXE
set -uo pipefail
clock=$1 probe=$2
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
source "$here/windows/start-clock.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}"

probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
field() { probe state | sed -n "s/^$1=//p"; }
scaled() { echo $((($1 * $2 + 48) / 96)); }

# A window manager that ended leaves its mark on the root window: its check window must exist.
wm_runs() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$id" ] && xprop -id "$id" >/dev/null 2>&1
}
wm=
if ! wm_runs; then
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do wm_runs && break; sleep 0.1; done
fi
cover=
cleanup() {
  [ -n "$cover" ] && kill "$cover" 2>/dev/null
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  true
}
trap cleanup EXIT

wine reg delete 'HKCU\Software\Kelo' /f >/dev/null 2>&1
probe faces | sed 's/^/face chosen for /'
start_clock "$clock"
check "the clock's window is shown" test -n "$window"
sleep 1
check "at 96 DPI the client area is the designed 153 x 32" test "$(field client)" = 153x32

# The window manager places the frame after the client's own move: its corner is read again
# for a while before it is taken as where the clock stands.
stands_at() { # left, top
  local left top read
  for read in $(seq 20); do
    left=$(field left) top=$(field top)
    [ "$left" = "$1" ] && [ "$top" = "$2" ] && return 0
    [ "$read" = 1 ] && echo "at first the clock stood at $left, $top"
    sleep 0.1
  done
  echo "the clock stands at $left, $top"
  return 1
}
from=96
for dpi in 120 144 192 96; do
  check "the clock takes a change to $dpi DPI" probe dpi clock "$from" "$dpi"
  sleep 0.3
  check "at $dpi DPI the clock's client area is $(scaled 153 "$dpi") x $(scaled 32 "$dpi")" \
    test "$(field client)" = "$(scaled 153 "$dpi")x$(scaled 32 "$dpi")"
  probe children > "$WINEPREFIX/children.txt"
  check "at $dpi DPI the digit buttons are $(scaled 25 "$dpi") x $(scaled 17 "$dpi")" \
    test "$(sed -n 's/^button.1=//p' "$WINEPREFIX/children.txt")" = "$(scaled 25 "$dpi")x$(scaled 17 "$dpi")"
  check "at $dpi DPI the start button is $(scaled 41 "$dpi") x $(scaled 17 "$dpi")" \
    test "$(sed -n 's/^button.4=//p' "$WINEPREFIX/children.txt")" = "$(scaled 41 "$dpi")x$(scaled 17 "$dpi")"
  check "at $dpi DPI the clock still stands at 243, 481" stands_at 243 481
  from=$dpi
done

# The settings dialog, opened from the menu.
date_point "$window"
open_settings "$date_x" "$date_y"
check "設定 opens the settings dialog" test -n "$settings"
dialog_client() { probe dialog | sed -n 's/^client=//p'; }
control_size() { probe rect "$1" | awk '{print $3 "x" $4}'; }
check "at 96 DPI the dialog's client area is 423 x 276" test "$(dialog_client)" = 423x276
from=96
for dpi in 144 192 120 96; do
  check "the dialog takes a change to $dpi DPI" probe dpi dialog "$from" "$dpi"
  sleep 0.3
  check "at $dpi DPI the dialog's client area is $(scaled 423 "$dpi") x $(scaled 276 "$dpi")" \
    test "$(dialog_client)" = "$(scaled 423 "$dpi")x$(scaled 276 "$dpi")"
  check "at $dpi DPI 保存終了 is $(scaled 75 "$dpi") x $(scaled 25 "$dpi")" \
    test "$(control_size 902)" = "$(scaled 75 "$dpi")x$(scaled 25 "$dpi")"
  check "at $dpi DPI the sound list is $(scaled 169 "$dpi") x $(scaled 150 "$dpi")" \
    test "$(control_size 1001)" = "$(scaled 169 "$dpi")x$(scaled 150 "$dpi")"
  check "at $dpi DPI the hide field is $(scaled 33 "$dpi") x $(scaled 24 "$dpi")" \
    test "$(control_size 1346)" = "$(scaled 33 "$dpi")x$(scaled 24 "$dpi")"
  from=$dpi
done
xdotool key Escape
wait_gone 設定 40 0.05

# A second start while another window covers the clock.
wine notepad >/dev/null 2>&1 &
cover=$!
note=
# Its first start in a prefix may take a while on a busy machine.
for _ in $(seq 600); do
  note=$(xdotool search --onlyvisible --class notepad 2>/dev/null | head -1)
  [ -n "$note" ] && break
  sleep 0.05
done
check "notepad's window is shown" test -n "$note"
xdotool windowmove "$note" 200 440 2>/dev/null
xdotool windowactivate --sync "$note" 2>/dev/null
sleep 0.5
stacked_last() { # the X window, of those given, that stands highest
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | while read -r w; do
    for want in "$@"; do [ $((w)) = $((want)) ] && echo "$want"; done
  done | tail -1
}
echo "clock $window, notepad $note; $(xprop -root _NET_CLIENT_LIST_STACKING)"
check "notepad covers the clock" test "$(stacked_last "$window" "$note")" = "$note"
wine "$clock" >/dev/null 2>&1
sleep 0.8
check "a second start brings the clock above the window that covered it" \
  test "$(stacked_last "$window" "$note")" = "$window"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
