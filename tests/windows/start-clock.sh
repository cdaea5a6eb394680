# Sourced by the Windows end-to-end scripts: the steps that drive the clock under Wine.
# `start_clock EXE` starts the clock in the background and waits up to 15 s for its window
# "時計": $pid is the process, $window the window's X id, empty when none came.
start_clock() {
  wine "$1" >/dev/null 2>&1 &
  pid=$!
  window=$(wait_for_window 時計 300) || true
}

# `visible_window NAME` prints the X id of a visible window captioned NAME, nothing when there is none.
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }

# `wait_for_window NAME [TRIES]` waits up to TRIES times 50 ms (100 unless told) for the window
# captioned NAME and prints its X id, nothing when none came.
wait_for_window() {
  local id
  for _ in $(seq "${2:-100}"); do
    id=$(visible_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# `wait_gone NAME TRIES STEP` waits up to TRIES times STEP seconds for the window captioned NAME
# to go; it fails when the window stays.
wait_gone() {
  for _ in $(seq "$2"); do [ -z "$(visible_window "$1")" ] && return 0; sleep "$3"; done
  return 1
}

# `wait_for_exit PID` waits up to 5 s for the process to end.
wait_for_exit() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
}

# `date_point WINDOW` sets $date_x $date_y to a point on the clock's date, in the client area's
# top row: the window itself, not a button.
date_point() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  date_x=$((X + 20)) date_y=$((Y + HEIGHT - 32 + 8))
}

# `open_menu_item X Y KEYS...` opens the clock's menu with the right button at X Y and chooses
# an item with KEYS (the menu opens with nothing chosen).
open_menu_item() {
  xdotool mousemove "$1" "$2" click 3
  sleep 0.8
  shift 2
  xdotool key "$@"
}

# `open_settings X Y` chooses 設定, the menu's first item, and gives the dialog time to fill its
# fields: $settings is the dialog's X id, empty when none came.
open_settings() {
  open_menu_item "$1" "$2" Down Return
  settings=$(wait_for_window 設定)
  sleep 0.5
}

# `quit_from_menu X Y` chooses 終了, the menu's last item, and waits for the clock ($pid) to end.
quit_from_menu() {
  open_menu_item "$1" "$2" Up Return
  wait_for_exit "$pid"
}
