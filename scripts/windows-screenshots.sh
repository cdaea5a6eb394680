#!/usr/bin/env bash
# Starts build-windows/mirtel.exe under Wine on a private X server with openbox and saves a
# picture of its window, frame included, as docs/windows-clock.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${MIRTEL_UNDER_XVFB:-}" ]; then
  MIRTEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
command -v import >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -q imagemagick; }
source "$root/scripts/wine-session.sh"
start_wine_session

openbox >/dev/null 2>&1 &
wm=$!
clock=
trap '[ -n "$clock" ] && kill $clock 2>/dev/null; kill $wm 2>/dev/null; end_wine_session' EXIT
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

wine "$root/build-windows/mirtel.exe" >/dev/null 2>&1 &
clock=$!
wid=
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null | head -1) || true
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || { echo "the clock's window did not appear"; exit 1; }
sleep 1.5

x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print $4}')
y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/{print $4}')
w=$(xwininfo -id "$wid" | awk '/Width:/{print $2}')
h=$(xwininfo -id "$wid" | awk '/Height:/{print $2}')
read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$root/docs/windows-clock.png"
echo "saved docs/windows-clock.png"
