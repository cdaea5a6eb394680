#!/usr/bin/env bash
# Measures, end to end on the real clock under Xvfb with openbox, when a countdown and a
# click-to-hide end: button "1" with a preset of 0 min 5 s is clicked, and the panel's changes
# are timed from the click (true moments: 1, 2, 3, 4 and 5 s after it, the last one being the
# end, when its sound starts); then the window is clicked with "消える" set to 1 s, and its
# return is timed (true moment: 1 s after the click). Times come from the X server's damage
# reports, stamped on receipt. ROUNDS sets how many of each (3); MIRTEL another build.
set -euo pipefail
rounds=${ROUNDS:-3}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-ends)
cc -O2 -o "$work/window-events" "$measure_root/bench/window_events.c" -lX11 -lXdamage -lXfixes
start_x_session

store="$work/mirtel/registry.reg"
run_clock() {
  XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/mirtel.log" 2>&1 &
  clock=$!
  pids+=($clock)
  wait_for 20 xdotool search --onlyvisible --name '^時計$' >/dev/null
  win=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
}
# The first start writes the defaults; then the presets are set in the store.
run_clock
sleep 1
kill "$clock"; wait "$clock" 2>/dev/null || true
set_dword() { sed -i "s/^\"$1\"=dword:.*/\"$1\"=dword:$(printf %08x "$2")/" "$store"; }
set_dword DM1 0; set_dword DS1 5; set_dword Option4 1; set_dword Hide 1
grep -q '^"DS1"=dword:00000005' "$store" || { echo "measure-ends: could not set the preset" >&2; exit 1; }
run_clock
sleep 1.5

# What happens to the window for `seconds` while `action` runs.
timed() { # seconds, then the action
  local seconds=$1; shift
  "$work/window-events" "$win" "$seconds" >"$work/events" &
  local probe=$!
  wait_for 5 grep -q ready "$work/events"
  "$@"
  wait "$probe"
  if [ -n "${KEEP_EVENTS:-}" ]; then cp "$work/events" "$KEEP_EVENTS.$(date +%s%N)"; fi
  cat "$work/events"
}

echo "countdown 0:05 on button 1: the panel's changes after the click, ms (true: 1000 2000 3000 4000 5000)"
for r in $(seq "$rounds"); do
  # Clicked at a different point of the wall clock's second each round.
  xdotool mousemove --window "$win" 12 24
  sleep "0.$((RANDOM % 10))"
  # The click's moment: the clock draws button "1" down when it takes the click.
  timed 7.5 xdotool click 1 | awk '
    # "damage TIME X Y WIDTH HEIGHT": button "1" is at 0,16.
    $1 == "damage" && !t && $4 >= 16 && $4 < 33 && $3 < 25 { t = $2; next }
    # Panel1 (left 0..72, top 32 and below); one change may come as several rectangles. The
    # sound is not set, so the end also releases the button and collapses the window.
    $1 == "damage" && t && $4 >= 30 && $3 < 73 && $2 > last + 0.05 {
      d = ($2 - t) * 1000; if (d > 500) { s = s sprintf(" %7.1f", d); end = d }; last = $2 }
    END { printf "  round: %s   (end %+.1f ms from its true moment)\n", s, end - 5000 }'
  sleep 1
done

echo "click-to-hide for 1 s: the window back after the click, ms (true: 1000)"
for r in $(seq "$rounds"); do
  xdotool mousemove --window "$win" 20 8
  sleep "0.$((RANDOM % 10))"
  # The click's moment: the clock hides the window when it takes the press.
  timed 3 xdotool click 1 | awk '
    $1 == "unmap" && !t { t = $2 }
    $1 == "map" && t && !back { back = ($2 - t) * 1000 }
    END { printf "  back after %7.1f ms (%+.1f ms)\n", back, back - 1000 }'
  sleep 0.5
done
