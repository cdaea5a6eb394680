#!/usr/bin/env bash
# A sound after the sound server was restarted is heard: the SDL player plays a tone through a
# private PulseAudio, the server is killed and started again on the same socket, and the next
# tone must reach the new server's null sink (its monitor, recorded, holds loud samples).
# A tone asked for while no server runs is silence, and the player goes on.
#   sound-server-restart.sh PLAY_EACH WAV
set -euo pipefail
player=${1:?player}
wav=${2:?wav}
work=$(mktemp -d)
server="" recorder="" playing=""
stop_server() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  server=""
}
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
  [ -n "$playing" ] && kill "$playing" 2>/dev/null
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/home"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
unset PULSE_PROP
source "$(dirname "$0")/../../scripts/private-pulse.sh"

start_server() {
  start_private_pulse "$work" mirtel_test || exit 1
  server=$private_pulse
}

# Loud samples the null sink gave out while one tone was played.
loud_while_playing() { # what the player must answer
  parec -d mirtel_test.monitor --format=s16le --channels=1 --rate=8000 --latency-msec=10 --raw >"$work/heard.raw" &
  recorder=$!
  sleep 0.3
  echo "$wav" >&3
  local said=""
  read -r -t 10 said _ <&4 || true
  [ "$said" = "$1" ] || { echo "the player said '$said', not '$1'" >&2; exit 1; }
  # The player says "played" once its last samples are handed over; the server's buffer is
  # heard after that.
  sleep 1
  kill "$recorder"; wait "$recorder" 2>/dev/null || true; recorder=""
  od -An -v -td2 -w2 "$work/heard.raw" | awk '$1 > 2000 || $1 < -2000 { n++ } END { print n + 0 }'
}

start_server
mkfifo "$work/input" "$work/output"
SDL_AUDIODRIVER=pulseaudio "$player" - <"$work/input" >"$work/output" &
playing=$!
exec 3>"$work/input" 4<"$work/output"

before=$(loud_while_playing played)
echo "first tone: $before loud samples"
stop_server
sleep 0.5
# With no server, the tone cannot be heard; the player must neither hang nor die.
echo "$wav" >&3
read -r -t 10 said _ <&4 || true
echo "tone with no server: the player says '$said'"
[ -n "$said" ] || { echo "the player died or hung"; exit 1; }
start_server
after=$(loud_while_playing played)
echo "tone after the restart: $after loud samples"
exec 3>&-
wait "$playing"
playing=""
[ "$before" -gt 0 ] || { echo "the first tone was not heard"; exit 1; }
[ "$after" -gt 0 ] || { echo "the tone after the restart was not heard"; exit 1; }
