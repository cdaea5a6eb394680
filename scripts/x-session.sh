# Sourced by the scripts that run the real clock: starts a private Xvfb with a window manager
# (openbox unless MIRTEL_WM names kwin or mutter), sets DISPLAY, and ends them on exit.
# Sourcing it makes the scratch folder $work and the array pids of what it starts, and on exit
# ends the session and removes the folder; a script with more to undo sets its own EXIT trap
# and calls end_x_session there.

work=$(mktemp -d)
pids=()
trap 'end_x_session; rm -rf "$work"' EXIT

wait_for() { # seconds, then a command; polls until it succeeds
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" 2>/dev/null; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.05
  done
}

# The name the running window manager gives itself, as EWMH asks.
wm_name() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/{print $5}')
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p'
}

# KWin and mutter want a session bus of their own and folders of their own.
start_private_bus() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  exec 4>"$work/bus"
  setsid dbus-daemon --session --nofork --nopidfile --print-address=4 >"$work/dbus.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -s "$work/bus" || { echo "the session bus did not start"; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
}

start_window_manager() { # openbox, kwin or mutter
  local wm=$1 expected
  case "$wm" in
    openbox)
      setsid openbox --sm-disable >"$work/wm.log" 2>&1 &
      expected=Openbox ;;
    kwin)
      start_private_bus || return 1
      # Its own settings: no compositing (no use under Xvfb, and costly on llvmpipe), and
      # Meta+drag moves a window as on a Plasma desktop.
      mkdir -p "$work/kwin-config"
      printf '[Compositing]\nEnabled=false\n\n[MouseBindings]\nCommandAllKey=Meta\n' >"$work/kwin-config/kwinrc"
      XDG_CONFIG_HOME="$work/kwin-config" QT_QPA_PLATFORM=xcb setsid kwin_x11 --replace >"$work/wm.log" 2>&1 &
      expected=KWin ;;
    mutter)
      start_private_bus || return 1
      XDG_CONFIG_HOME="$work/mutter-config" setsid mutter --x11 --replace >"$work/wm.log" 2>&1 &
      expected=Mutter ;;
    *) echo "unknown window manager $wm"; return 1 ;;
  esac
  local wm_pid=$!
  pids+=($wm_pid)
  local end=$((SECONDS + 30))
  until [ "$(wm_name)" = "$expected" ]; do
    # Gives up at once if the window manager has died, rather than after the whole wait.
    if ! kill -0 "$wm_pid" 2>/dev/null || [ $SECONDS -ge $end ]; then
      echo "$wm did not take the screen:"; tail -n 20 "$work/wm.log"
      return 1
    fi
    sleep 0.05
  done
  # A window manager names itself before it has taken over the screen.
  sleep 0.5
}

start_x_session() {
  exec 3>"$work/display"
  # -noreset: without it the server resets whenever its last client leaves and drops every
  # client still in its handshake, so a window manager starting while a probe disconnects
  # can fail to open the display.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -s "$work/display" || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  start_window_manager "${MIRTEL_WM:-openbox}"
}

end_x_session() {
  # What has ended already cannot be ended, and what was ended answers with its signal: a script
  # under set -e must take neither for a failure of its own on the way out.
  for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
