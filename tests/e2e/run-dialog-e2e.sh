#!/usr/bin/env bash
# The settings dialog of the real clock under Xvfb with openbox, driven as a screen reader
# drives it: through the accessibility bus, with the pointer only for the popup menu.
# Usage: run-dialog-e2e.sh MIRTEL
set -uo pipefail
mirtel=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/x-session.sh"

start_x_session || exit 1

# A private session bus, and the accessibility bus announced on it.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
setsid dbus-daemon --session --nofork --address="unix:path=$work/session-bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$work/session-bus" || { echo "FAILED: no session bus"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
wait_for 10 sh -c 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null' ||
  { echo "FAILED: no accessibility bus"; exit 1; }

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/clock.log" 2>&1 &
clock=$!
pids+=($clock)

/usr/bin/python3 "$here/dialog_atspi.py" "$clock" "$XDG_CONFIG_HOME/mirtel/registry.reg"
status=$?
if [ $status -ne 0 ]; then
  echo "--- clock output"; cat "$work/clock.log"
fi
exit $status
