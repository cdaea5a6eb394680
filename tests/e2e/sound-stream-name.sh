#!/usr/bin/env bash
# The clock's sound as a sound server sees it: a private PulseAudio with a null sink, and the
# stream's name and role read back with pactl. Usage: sound-stream-name.sh PLAYER WAV
set -euo pipefail
player=${1:?player}
wav=${2:?wav}
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/home"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
# No session bus: an address that cannot connect, so that nothing is autolaunched.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
unset PULSE_PROP SDL_AUDIODRIVER SDL_APP_NAME SDL_AUDIO_DEVICE_APP_NAME SDL_AUDIO_DEVICE_STREAM_NAME SDL_AUDIO_DEVICE_STREAM_ROLE

source "$(dirname "$0")/../../scripts/private-pulse.sh"
start_private_pulse "$work" mirtel_test && server=$private_pulse || exit 1
pactl info >/dev/null || { echo "the sound server does not answer"; exit 1; }

# The player holds its stream open until its input ends; a player that dies says nothing.
mkfifo "$work/input" "$work/output"
SDL_AUDIODRIVER=pulseaudio "$player" "$wav" < "$work/input" > "$work/output" &
playing=$!
exec 3>"$work/input" 4<"$work/output"
said=""
read -r said <&4 || true
[ "$said" = playing ] || { echo "the player said '$said'"; exit 1; }
pactl list sink-inputs > "$work/inputs"
exec 3>&- 4<&-
wait "$playing"

fail=0
for expected in 'application.name = "MIRTEL"' 'media.name = "MIRTEL"' 'media.role = "event"'; do
  if ! grep -qF "$expected" "$work/inputs"; then
    echo "missing: $expected"
    fail=1
  fi
done
if [ "$fail" -ne 0 ]; then
  cat "$work/inputs"
  exit 1
fi
echo "the stream: $(grep -E 'application.name|media.name|media.role' "$work/inputs" | tr -s ' \t' ' ' | tr '\n' ';')"
