#!/usr/bin/env bash
# Starts the real clock under Xvfb with openbox and saves pictures of its window, collapsed
# and expanded (stopwatch running), as docs/mirtel-collapsed.png and docs/mirtel-expanded.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash "$(dirname "$0")/install-deps.sh" screenshots
mirtel=$(realpath build/app/linux/mirtel)
source scripts/x-session.sh
start_x_session

XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/log" 2>&1 &
pids+=($!)
wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null"
wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
sleep 1

# The outer rectangle, frame included.
shoot() {
  local x y w h l r t b
  x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/{print $4}')
  w=$(xwininfo -id "$wid" | awk '/Width:/{print $2}')
  h=$(xwininfo -id "$wid" | awk '/Height:/{print $2}')
  read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}

shoot docs/mirtel-collapsed.png
xdotool mousemove --window "$wid" 92 24 click 1
sleep 2.3
shoot docs/mirtel-expanded.png
echo "saved docs/mirtel-collapsed.png and docs/mirtel-expanded.png"
