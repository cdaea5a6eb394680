#!/usr/bin/env bash
# Starts build-windows/mirtel.exe under Wine on a private X server with openbox and saves a
# picture of its window, frame included, as docs/windows-clock.png, and one of each of the five
# pages of its settings dialog as docs/windows-settings-1.png .. docs/windows-settings-5.png.
# On the way it starts the clock a few times (MIRTEL_STARTS, 5 unless given) and prints, for each
# start, the time from the start to the window shown and the clock's working set. Then, with the
# prefix's DPI (HKCU\Control Panel\Desktop\LogPixels) at each of MIRTEL_DPIS (96 120 144 192
# unless given), it pictures the clock and the five pages again as docs/windows-clock-DPI.png and
# docs/windows-settings-PAGE-DPI.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${MIRTEL_UNDER_XVFB:-}" ]; then
  MIRTEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
bash "$(dirname "$0")/install-deps.sh" screenshots
source "$root/scripts/wine-session.sh"
start_wine_session

openbox >/dev/null 2>&1 &
wm=$!
clock=
trap '[ -n "$clock" ] && kill $clock 2>/dev/null; kill $wm 2>/dev/null; end_wine_session' EXIT
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# The outer rectangle of a window, frame included.
shoot() { # window, file
  local x y w h l r t b
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/{print $4}')
  w=$(xwininfo -id "$1" | awk '/Width:/{print $2}')
  h=$(xwininfo -id "$1" | awk '/Height:/{print $2}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$2"
  echo "saved ${2#"$root"/}"
}

shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# Starts the clock and waits for its window; sets wid and shown_ms.
start_clock() {
  local started
  started=$(date +%s%N)
  wine "$root/build-windows/mirtel.exe" >/dev/null 2>&1 &
  clock=$!
  wid=
  for _ in $(seq 400); do
    wid=$(shown '^時計$') || true
    [ -n "$wid" ] && break
    sleep 0.02
  done
  [ -n "$wid" ] || { echo "the clock's window did not appear"; exit 1; }
  shown_ms=$((($(date +%s%N) - started) / 1000000))
}

# The working set of the clock's process as the kernel counts it, which is what Wine reports as
# the process's working set; and the part of it that is the process's own, not files' pages
# (Wine's DLLs) that other processes share.
working_set() {
  local pid
  pid=$(xdotool getwindowpid "$wid")
  awk '/^VmRSS/{rss=$2} /^RssAnon/{anon=$2} END{printf "%.1f MiB (%.1f MiB its own)", rss/1024, anon/1024}' "/proc/$pid/status"
}

# The menu opens on the right button's release, on the date in the client area's top row; Up
# chooses its last item, "終了", Down its first, "設定".
dpi=96
scaled() { echo $(($1 * dpi / 96)); }
menu() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + $(scaled 20))) $((Y + HEIGHT - $(scaled 32) + $(scaled 8))) click 3
  sleep 0.8
  xdotool key "$1" Return
}

quit_clock() {
  menu Up
  for _ in $(seq 100); do kill -0 "$clock" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$clock" 2>/dev/null && { echo "the clock did not quit"; exit 1; }
  clock=
}

# The first start, with no settings yet, is the one pictured; the later ones find them.
for n in $(seq "${MIRTEL_STARTS:-5}"); do
  start_clock
  sleep 1.5
  echo "start $n: shown $shown_ms ms after the start, working set $(working_set)"
  [ "$n" = 1 ] && shoot "$wid" "$root/docs/windows-clock.png"
  quit_clock
done

# Some settings other than the first start's, so that the pages show what they hold.
key='HKCU\Software\Kelo\MIRTEL'
set -- Jiho 1 Top 481 Left 243 H1 7 M1 30 S1 0 H2 12 M2 0 S2 0 H3 0 M3 0 S3 0 \
  DM1 3 DS1 0 DM2 5 DS2 0 DM3 10 DS3 0 Hide 5 Timer1 1 Timer2 1 Timer3 0 \
  Option1 0 Option2 0 Option3 0 Option4 1 Option5 1
while [ $# -gt 0 ]; do
  wine reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
  shift 2
done

# The settings dialog's five pages; sets did.
shoot_pages() { # file prefix, file suffix
  menu Down
  did=
  for _ in $(seq 100); do
    did=$(shown '^設定$') || true
    [ -n "$did" ] && break
    sleep 0.05
  done
  [ -n "$did" ] || { echo "設定 did not open the settings dialog"; exit 1; }
  sleep 0.5
  xdotool mousemove 0 0
  # The client area's corner: xdotool's geometry of a managed window is off by the frame.
  dx=$(xwininfo -id "$did" | awk '/Absolute upper-left X/{print $4}')
  dy=$(xwininfo -id "$did" | awk '/Absolute upper-left Y/{print $4}')
  for page in 1 2 3 4 5; do
    sleep 0.5
    shoot "$did" "$1$page$2"
    # A click on the selected tab gives the tab control the focus; Right turns to the next page.
    [ "$page" = 1 ] && { xdotool mousemove $((dx + $(scaled 20))) $((dy + $(scaled 10))) click 1; xdotool mousemove 0 0; }
    xdotool key Right
  done
}

start_clock
sleep 1
shoot_pages "$root/docs/windows-settings-" .png
echo "with the settings dialog open: working set $(working_set)"
xdotool key Escape
sleep 0.5
quit_clock

# The prefix's DPI is read when Wine starts: its server ends before each.
for dpi in ${MIRTEL_DPIS:-96 120 144 192}; do
  wineserver -w
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -k; wineserver -w
  start_clock
  sleep 1.5
  shoot "$wid" "$root/docs/windows-clock-$dpi.png"
  shoot_pages "$root/docs/windows-settings-" "-$dpi.png"
  xdotool key Escape
  sleep 0.5
  quit_clock
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
