# Sourced by the Linux screenshot scripts after scripts/x-session.sh: starting the real clock and
# taking pictures of its window.

# `start_shot_clock MIRTEL LOG` starts the clock with a silent sound device (in the
# XDG_CONFIG_HOME the caller gives it) and waits up to 10 s for its window: $clock is the
# process, $wid the window.
start_shot_clock() {
  SDL_AUDIODRIVER=dummy setsid "$1" >"$2" 2>&1 &
  clock=$!
  pids+=($clock)
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null" || return 1
  wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
  sleep 1
}

# `outer` prints the outer rectangle of $wid, frame included, as "WxH+X+Y"; a window with no
# frame has no _NET_FRAME_EXTENTS.
outer() {
  local x y w h l r t b
  x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{print $4}')
  y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/{print $4}')
  w=$(xwininfo -id "$wid" | awk '/Width:/{print $2}')
  h=$(xwininfo -id "$wid" | awk '/Height:/{print $2}')
  read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -e 's/.*= //' -e 's/,//g' -e 's/.*not found.*/0 0 0 0/')
  echo "$((w + ${l:-0} + ${r:-0}))x$((h + ${t:-0} + ${b:-0}))+$((x - ${l:-0}))+$((y - ${t:-0}))"
}

# `shoot_window FILE` saves the picture of $wid with its frame.
shoot_window() { import -window root -crop "$(outer)" +repage "$1"; }
