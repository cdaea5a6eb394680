#!/usr/bin/env bash
# Sends 50,000 Activate calls at once to the running clock over a private session bus, as a
# hostile process of the same user could, and prints how the seconds flipped meanwhile (the
# longest flip after the true second, and the seconds with no flip at all).
# MEASURE_SECONDS sets how long the flips are watched (25 s); MIRTEL another build of the clock.
set -euo pipefail
seconds=${MEASURE_SECONDS:-25}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-activate-flood)
build_flip_latency measure-activate-flood

export TZ=UTC LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
start_x_session
setsid dbus-daemon --config-file="$measure_root/tests/private-bus.conf" --nofork --nopidfile \
  --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

setsid "$mirtel" >"$work/mirtel.log" 2>&1 &
pids+=($!)
wait_for 20 xdotool search --onlyvisible --name '^時計$' >/dev/null || { echo "no window" >&2; exit 1; }
"$work/flip-latency" -n 時計 -t "$seconds" -q -l "mirtel " >"$work/flip" 2>/dev/null &
flip=$!
sleep 3
/usr/bin/python3 - <<'PY'
import dbus, dbus.lowlevel
bus = dbus.SessionBus()
for _ in range(50000):
    m = dbus.lowlevel.MethodCallMessage("io.github.mirtel.Mirtel", "/io/github/mirtel/Mirtel",
                                        "org.freedesktop.Application", "Activate")
    m.append(dbus.Dictionary({}, signature="sv"), signature="a{sv}")
    bus.send_message(m)
bus.flush()
PY
wait "$flip"
grep summary "$work/flip"
