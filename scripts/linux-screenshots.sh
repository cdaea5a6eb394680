#!/usr/bin/env bash
# Pictures of the real clock under openbox, KWin and mutter (Xvfb): collapsed, expanded
# (stopwatch running), fixed position turned on from the settings dialog, and parked at the
# bottom edge of the screen with a countdown running (with the screen's edge in the picture).
# Saves docs/linux-<wm>-<case>.png. Usage: linux-screenshots.sh [MIRTEL] [WINDOW_MANAGER...]
set -uo pipefail
cd "$(dirname "$0")/.."
mirtel=$(realpath "${1:-build/app/linux/mirtel}")
shift || true
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox kwin mutter)

shoot_all() { # window manager
  export MIRTEL_WM=$1
  source scripts/x-session.sh
  start_x_session || return 1
  xsetroot -solid '#3a6ea5'
  local wid clock

  start() { # name
    export XDG_CONFIG_HOME="$work/$1"
    mkdir -p "$XDG_CONFIG_HOME"
    SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/$1.log" 2>&1 &
    clock=$!
    pids+=($clock)
    wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null" || return 1
    wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
    sleep 1
  }
  quit() {
    xdotool mousemove --window "$wid" 100 8 click 3
    sleep 0.3
    xdotool key Up Return
    wait_for 5 sh -c "! kill -0 $clock 2>/dev/null" || kill -- "-$clock" 2>/dev/null
  }
  # The outer rectangle, frame included, as "WxH+X+Y".
  outer() {
    local x y w h l r t b
    x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print $4}')
    y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/{print $4}')
    w=$(xwininfo -id "$wid" | awk '/Width:/{print $2}')
    h=$(xwininfo -id "$wid" | awk '/Height:/{print $2}')
    read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g' -e 's/.*not found.*/0 0 0 0/')
    echo "$((w + ${l:-0} + ${r:-0}))x$((h + ${t:-0} + ${b:-0}))+$((x - ${l:-0}))+$((y - ${t:-0}))"
  }
  shoot() { import -window root -crop "$(outer)" +repage "docs/linux-$MIRTEL_WM-$1.png"; }

  start plain || return 1
  shoot collapsed
  xdotool mousemove --window "$wid" 92 24 click 1
  sleep 2.3
  shoot expanded
  quit

  start from-dialog || return 1
  sed -i 's/"Option2"=dword:00000000/"Option2"=dword:00000001/' "$XDG_CONFIG_HOME/mirtel/registry.reg"
  xdotool mousemove --window "$wid" 100 8 click 3
  sleep 0.3
  xdotool key Down Return
  sleep 1.5
  xdotool key Escape
  sleep 1.5
  wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
  shoot fixed-from-dialog
  quit

  start bottom-measure || return 1
  local size height
  size=$(outer)
  height=${size#*x}
  height=${height%%+*}
  quit
  local screen_height
  screen_height=$(xwininfo -root | awk '/Height:/{print $2}')
  local top=$((screen_height - height - 4))
  export XDG_CONFIG_HOME="$work/bottom-measure"
  sed -i -e "s/\"Top\"=dword:[0-9a-f]*/\"Top\"=dword:$(printf %08x "$top")/" \
         -e 's/"DM1"=dword:[0-9a-f]*/"DM1"=dword:00000001/' "$XDG_CONFIG_HOME/mirtel/registry.reg"
  SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/bottom.log" 2>&1 &
  clock=$!
  pids+=($clock)
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null"
  wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
  sleep 1
  xdotool mousemove --window "$wid" 12 24 click 1 mousemove 600 600
  sleep 1.5
  local x
  x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print $4}')
  import -window root -crop "260x130+$((x - 50))+$((screen_height - 130))" +repage "docs/linux-$MIRTEL_WM-bottom-countdown.png"
  quit
  end_x_session
}

for wm in "${managers[@]}"; do
  ( shoot_all "$wm" ) && echo "saved docs/linux-$wm-*.png"
done
