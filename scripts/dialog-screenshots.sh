#!/usr/bin/env bash
# Opens the settings dialog of the real clock under Xvfb with openbox and saves a picture of
# each of its five pages as docs/settings-1.png .. docs/settings-5.png.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v import >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -q imagemagick; }
mirtel=$(realpath build/app/linux/mirtel)
source scripts/x-session.sh
start_x_session

# Some settings other than the first start's, so that the pages show what they hold.
mkdir -p "$work/mirtel"
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n'
  printf '"%s"=dword:%08x\n' Jiho 1 Top 481 Left 243 H1 7 M1 30 S1 0 H2 12 M2 0 S2 0 H3 0 M3 0 S3 0 \
    DM1 3 DS1 0 DM2 5 DS2 0 DM3 10 DS3 0 Hide 5 Timer1 1 Timer2 1 Timer3 0 \
    Option1 0 Option2 0 Option3 0 Option4 1 Option5 1
} >"$work/mirtel/registry.reg"

XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  setsid "$mirtel" >"$work/log" 2>&1 &
pids+=($!)
wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null"
wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
sleep 0.5

# The menu opens on the right button's release; "設定" is its first item.
xdotool mousemove --window "$wid" 100 8 click 3
sleep 0.3
xdotool key Down Return
wait_for 10 sh -c "xdotool search --onlyvisible --name '^設定$' >/dev/null"
did=$(xdotool search --onlyvisible --name '^設定$' | head -n1)
sleep 0.5
xdotool mousemove 0 0

# The outer rectangle, frame included.
shoot() {
  local x y w h l r t b
  x=$(xwininfo -id "$did" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$did" | awk '/Absolute upper-left Y/{print $4}')
  w=$(xwininfo -id "$did" | awk '/Width:/{print $2}')
  h=$(xwininfo -id "$did" | awk '/Height:/{print $2}')
  read -r l r t b < <(xprop -id "$did" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}

# The focus starts inside the pages; Ctrl+Tab turns to the next one.

for page in 1 2 3 4 5; do
  sleep 0.3
  shoot "docs/settings-$page.png"
  xdotool key ctrl+Tab
done
xdotool key Escape
echo "saved docs/settings-1.png .. docs/settings-5.png"
