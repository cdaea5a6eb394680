#!/usr/bin/env bash
# The real clock under Xvfb with openbox, on private system and session buses where
# python3-dbusmock stands in for logind: the right-button menu's "Windows", "再起動" and
# "はい(&Y)" must reach logind as one Reboot(true), and leave the settings file alone.
# Usage: run-power-e2e.sh MIRTEL
set -uo pipefail
mirtel=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"

source "$(dirname "$0")/../checks.sh"

start_bus() { # system or session; sets the matching DBUS_*_BUS_ADDRESS
  local kind=$1
  setsid dbus-daemon --config-file="$(dirname "$0")/../private-bus.conf" \
    --address="unix:path=$work/${kind}_bus" --nofork --nopidfile >"$work/$kind.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -S "$work/${kind}_bus" || { echo "the $kind bus did not start"; return 1; }
  if [ "$kind" = system ]; then
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/${kind}_bus"
  else
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/${kind}_bus"
  fi
}

logind_calls() {
  dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.login1 \
    /org/freedesktop/login1 org.freedesktop.DBus.Mock.GetCalls
}

reboot_asked() { logind_calls | grep -q 'string "Reboot"'; }
box_shown() { xdotool search --onlyvisible --name '^確認$' >/dev/null; }
box_gone() { ! box_shown; }
box_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1)" ]; }
menu_shown() { [ "$(xdotool search --onlyvisible --pid "$CLOCK" 2>/dev/null | wc -l)" -ge 2 ]; }
clock_ended() { ! kill -0 "$CLOCK" 2>/dev/null; }

# Inode, size and content: a save replaces the file, even with the same values.
store_state() { stat -c '%i %s' "$1" && sha256sum <"$1"; }

start_bus system || exit 1
start_bus session || exit 1
# dbusmock leaves folders of its own in the temporary folder.
TMPDIR="$work" setsid /usr/bin/python3 -m dbusmock --template logind >"$work/logind.log" 2>&1 &
pids+=($!)
wait_for 20 sh -c 'dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.DBus \
  /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.login1 | grep -q "boolean true"' \
  || { echo "the logind mock did not start"; exit 1; }

start_x_session || exit 1

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/clock.log" 2>&1 &
CLOCK=$!
pids+=($CLOCK)
WID=""
find_window() {
  WID=$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null | head -n1)
  [ -n "$WID" ]
}
if ! wait_for 10 find_window; then
  echo "FAILED: no window"; cat "$work/clock.log"
  exit 1
fi
reg="$XDG_CONFIG_HOME/mirtel/registry.reg"
wait_for 5 test -s "$reg"
# Moved away from the stored position, so that a save of it would change the file.
xdotool windowmove "$WID" 400 300
sleep 0.3
before=$(store_state "$reg")

# The menu opens on the release of the right button; "Windows" is the item above the last.
xdotool mousemove --window "$WID" 100 8 click 3
check "the menu opens" wait_for 5 menu_shown
# The menu takes the keyboard just after it appears.
sleep 0.2
xdotool key Up Up Right Down Return
check "the confirmation box opens with the keyboard" wait_for 5 box_focused
xdotool key y
check "logind is asked to restart" wait_for 5 reboot_asked
check "the box has gone" wait_for 5 box_gone
check "the clock goes on" kill -0 "$CLOCK"
check "the settings file is untouched" test "$(store_state "$reg")" = "$before"

# Quit through the menu, so that nothing more can reach the mock.
xdotool mousemove --window "$WID" 100 8 click 3
wait_for 5 menu_shown
sleep 0.2
xdotool key Up Return
check "quit through the menu ends the clock" wait_for 5 clock_ended
clock_ended || kill -- "-$CLOCK" 2>/dev/null
calls=$(logind_calls)
echo "$calls"
check "exactly one call" test "$(grep -c 'struct {' <<<"$calls")" = 1
check "Reboot(true)" sh -c "grep -A3 'string \"Reboot\"' <<'CALLS' | grep -q 'boolean true'
$calls
CALLS"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
