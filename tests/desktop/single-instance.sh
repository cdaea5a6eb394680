#!/usr/bin/env bash
# One clock per desktop session: a second start shows the running clock, brings it back
# from click-to-hide, and ends with status 0; without a session bus the clock starts alone.
# Runs the real clock under Xvfb and openbox with a private session bus.
# Usage: single-instance.sh MIRTEL
set -uo pipefail
mirtel=$(realpath "$1")
source "$(dirname "$0")/../../scripts/x-session.sh"

source "$(dirname "$0")/../checks.sh"

visible_windows() { xdotool search --onlyvisible --name '^時計$' 2>/dev/null | wc -l; }
windows_shown() { [ "$(visible_windows)" -eq "$1" ]; }
alive() { kill -0 "$1" 2>/dev/null; }

# Whether a process started in the background ends within 10 s with status 0.
ends_with_0() {
  wait_for 10 sh -c "! kill -0 $1" || { kill -- "-$1" 2>/dev/null; echo "  still running"; return 1; }
  wait "$1"
}

export LC_ALL=C.UTF-8 TZ=UTC SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
start_x_session || exit 1

setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$work/bus" || { echo "FAILED: the private session bus did not start"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

# Click-to-hide for 59 seconds: only the second start can bring the window back in time.
mkdir -p "$XDG_CONFIG_HOME/mirtel"
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n'
  for v in Jiho=0 Top=481 Left=243 H1=0 M1=0 S1=0 H2=0 M2=0 S2=0 H3=0 M3=0 S3=0 \
           DM1=3 DS1=0 DM2=5 DS2=0 DM3=10 DS3=0 Hide=59 Timer1=0 Timer2=0 Timer3=0 \
           Option1=0 Option2=0 Option3=0 Option4=1 Option5=0; do
    printf '"%s"=dword:%08x\n' "${v%%=*}" "${v#*=}"
  done
} >"$XDG_CONFIG_HOME/mirtel/registry.reg"

# The first clock is told its display with Qt's own option rather than DISPLAY.
env -u DISPLAY setsid "$mirtel" -display "$DISPLAY" >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
if ! wait_for 10 windows_shown 1; then
  echo "FAILED: the first clock shows no window"; cat "$work/first.log"; exit 1
fi
check "the first clock owns the session's name" \
  sh -c "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.GetNameOwner string:io.github.mirtel.Mirtel >/dev/null"
wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)
sleep 0.5

setsid "$mirtel" >"$work/second.log" 2>&1 &
second=$!
pids+=($second)
check "a second start ends with status 0" ends_with_0 $second
check "one window after the second start" windows_shown 1
check "the first clock still runs" alive $first

xdotool mousemove --window "$wid" 20 8 click 1
check "a left click hides the clock" wait_for 5 windows_shown 0

setsid "$mirtel" >"$work/third.log" 2>&1 &
third=$!
pids+=($third)
check "a start while hidden ends with status 0" ends_with_0 $third
check "the hidden clock is shown again" wait_for 5 windows_shown 1
check "and is still the first clock's window" \
  test "$(xdotool search --onlyvisible --name '^時計$' | head -n1)" = "$wid"
check "the first clock still runs" alive $first
check "the later starts said nothing" sh -c "! test -s '$work/second.log' && ! test -s '$work/third.log'"

# A clock that hangs (stopped here) is not waited for: a later start says so and fails.
ends_with_error() {
  wait_for 10 sh -c "! kill -0 $1" || { kill -- "-$1" 2>/dev/null; echo "  still running"; return 1; }
  ! wait "$1"
}
kill -STOP "$first"
setsid "$mirtel" >"$work/fourth.log" 2>&1 &
fourth=$!
pids+=($fourth)
check "a start beside a hung clock ends with an error" ends_with_error $fourth
check "and says why on the standard error" grep -q 'did not answer within 2 s' "$work/fourth.log"
kill -CONT "$first"
check "one window all the same" windows_shown 1

# Without a session bus each start is a clock of its own, as before.
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" setsid "$mirtel" >"$work/alone.log" 2>&1 &
alone=$!
pids+=($alone)
check "without a session bus the clock starts all the same" wait_for 10 windows_shown 2
check "and runs" alive $alone

exit $((failed > 0))
