#!/usr/bin/env bash
# Opens the settings dialog of the real clock under Xvfb with openbox and saves a picture of
# each of its five pages as docs/settings-1.png .. docs/settings-5.png, and one of the file
# dialog of the ＷａｖｅＦｉｌｅ page, in Japanese, as docs/file-dialog.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash "$(dirname "$0")/install-deps.sh" screenshots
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
clock=$!
pids+=($clock)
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

# The outer rectangle of a window, frame included.
shoot() { # file, then the window (the settings dialog unless given)
  local id=${2:-$did} x y w h l r t b
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/{print $4}')
  w=$(xwininfo -id "$id" | awk '/Width:/{print $2}')
  h=$(xwininfo -id "$id" | awk '/Height:/{print $2}')
  read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}

# The focus starts inside the pages; Ctrl+Tab turns to the next one.

for page in 1 2 3 4 5; do
  sleep 0.3
  shoot "docs/settings-$page.png"
  xdotool key ctrl+Tab
done

# Back on the first page: "設定" (the list's first row is selected) opens the file dialog,
# which starts among the sounds that come with the clock.
sleep 0.3
windows_before=$(xdotool search --onlyvisible --pid "$clock" | sort)
xdotool mousemove --window "$did" 325 70 click 1
new_window() { comm -13 <(echo "$windows_before") <(xdotool search --onlyvisible --pid "$clock" | sort) | head -n1; }
file_dialog_shown() { [ -n "$(new_window)" ]; }
wait_for 10 file_dialog_shown
sleep 1
fid=$(new_window)
xdotool mousemove 0 0
sleep 0.3
shoot docs/file-dialog.png "$fid"
xdotool key Escape
sleep 0.3
xdotool key Escape
echo "saved docs/settings-1.png .. docs/settings-5.png and docs/file-dialog.png"
