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
  source scripts/screenshot-common.sh
  start_x_session || return 1
  xsetroot -solid '#3a6ea5'
  local wid clock

  start() { # name
    export XDG_CONFIG_HOME="$work/$1"
    mkdir -p "$XDG_CONFIG_HOME"
    start_shot_clock "$mirtel" "$work/$1.log"
  }
  menu() { # keys that choose an item of the clock's menu
    xdotool mousemove --window "$wid" 100 8 click 3
    sleep 0.3
    xdotool key "$@"
  }
  quit() {
    menu Up Return
    wait_for 5 sh -c "! kill -0 $clock 2>/dev/null" || kill -- "-$clock" 2>/dev/null
  }
  shoot() { shoot_window "docs/linux-$MIRTEL_WM-$1.png"; }

  start plain || return 1
  shoot collapsed
  xdotool mousemove --window "$wid" 92 24 click 1
  sleep 2.3
  shoot expanded
  quit

  start from-dialog || return 1
  sed -i 's/"Option2"=dword:00000000/"Option2"=dword:00000001/' "$XDG_CONFIG_HOME/mirtel/registry.reg"
  menu Down Return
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
  start_shot_clock "$mirtel" "$work/bottom.log"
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
