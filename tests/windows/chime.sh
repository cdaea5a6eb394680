#!/usr/bin/env bash
# A daily alarm under Wine sounds at its second through the system's player: the clock is
# started a few seconds before it, and the sound server behind Wine's output tells when the
# player opened its stream and what came out. Run by scripts/run-windows-tests.sh, which provides
# WINEPREFIX, an X server and PULSE_SERVER with the null sink mirtel_wine.
# Usage: chime.sh MIRTEL_EXE
set -uo pipefail
clock=$1
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
source "$here/windows/start-clock.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}" "${PULSE_SERVER:?}"
# The host and Wine read the same zone.
export TZ=UTC
scratch=$(mktemp -d)
pid= recorder= watcher=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  rm -rf "$scratch" "$WINEPREFIX/drive_c/mirtel-chime"
  true
}
trap cleanup EXIT

# A short tone, nothing before it.
mkdir -p "$WINEPREFIX/drive_c/mirtel-chime"
sox -n -r 22050 -c 1 -b 16 "$WINEPREFIX/drive_c/mirtel-chime/tone.wav" synth 0.3 sine 880 vol 0.5

# Wine's server is up before the alarm is set, so that what follows starts in a second or two.
wine reg query 'HKCU\Software' >/dev/null 2>&1
alarm=$(( $(date +%s) + 6 ))
{
  printf 'REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\r\n'
  for name in Jiho Option1 Option2 Option3 Option4 Option5 Timer2 Timer3 H2 M2 S2 H3 M3 S3; do
    printf '"%s"=dword:00000000\r\n' $name
  done
  printf '"Top"=dword:%08x\r\n"Left"=dword:%08x\r\n' 481 243
  printf '"DM1"=dword:00000003\r\n"DS1"=dword:00000000\r\n"DM2"=dword:00000005\r\n"DS2"=dword:00000000\r\n'
  printf '"DM3"=dword:0000000a\r\n"DS3"=dword:00000000\r\n"Hide"=dword:00000005\r\n'
  printf '"Timer1"=dword:00000001\r\n"H1"=dword:%08x\r\n"M1"=dword:%08x\r\n"S1"=dword:%08x\r\n' \
    $((10#$(date -d @$alarm +%H))) $((10#$(date -d @$alarm +%M))) $((10#$(date -d @$alarm +%S)))
  printf '"Sound5"="C:\\\\mirtel-chime\\\\tone.wav"\r\n'
} > "$scratch/key.reg"
wine regedit /S "$(winepath -w "$scratch/key.reg")" >/dev/null 2>&1
check "the key holds the alarm" \
  bash -c 'wine reg query "HKCU\Software\Kelo\MIRTEL" /v Sound5 2>/dev/null | grep -q "tone.wav"'

# The sound server's record: its events, each stamped on arrival, tell when the player opened
# its stream; the null sink's monitor, recorded, tells what was played. The recording's own
# clock drifts from the wall clock when streams come and go, so it is not used for the time.
mkfifo "$scratch/events.fifo"
stdbuf -oL pactl subscribe > "$scratch/events.fifo" 2>/dev/null &
watcher=$!
while read -r line; do echo "$(date +%s%N) $line"; done < "$scratch/events.fifo" > "$scratch/events" &
rate=8000
parec -d mirtel_wine.monitor --raw --format=s16le --rate=$rate --channels=1 --latency-msec=10 \
  > "$scratch/heard.raw" &
recorder=$!
for _ in $(seq 100); do [ -s "$scratch/heard.raw" ] && break; sleep 0.01; done
sleep 0.2
: > "$scratch/events"

start_clock "$clock"
shown=$(date +%s%N)
echo "the window was up $(( (alarm * 1000000000 - shown) / 1000000 )) ms before the alarm"
check "the clock is up before the alarm" test $(( alarm * 1000000000 - shown )) -gt 0
while [ "$(date +%s)" -le $((alarm + 1)) ]; do sleep 0.1; done
kill "$recorder" "$watcher" 2>/dev/null; wait "$recorder" "$watcher" 2>/dev/null; recorder= watcher=

# The player readies its output a few seconds before the alarm, in the format of most sounds,
# and opens it again in the sound's own format if that differs: the stream the sound came
# through is the last one opened.
opened=$(awk "/Event 'new' on sink-input/ { print \$1; exit }" "$scratch/events")
last=$(awk "/Event 'new' on sink-input/ { t = \$1 } END { print t }" "$scratch/events")
check "the player opened a stream" test -n "$opened"
if [ -n "$opened" ]; then
  opened_ms=$(( opened / 1000000 - alarm * 1000 ))
  last_ms=$(( last / 1000000 - alarm * 1000 ))
  echo "streams opened from ${opened_ms} ms to ${last_ms} ms after the alarm's second began"
  check "the output is ready before the alarm's second ends" test "$opened_ms" -lt 1000
  check "the sound starts within the alarm's second" test "$last_ms" -lt 1000
fi
# Mono, 8 kHz: the tone's 0.3 s are about 2,200 loud samples.
loud=$(od -An -v -td2 -w2 "$scratch/heard.raw" | awk '$1 > 2000 || $1 < -2000 { n++ } END { print n + 0 }')
echo "$loud loud samples"
check "the tone is heard once, about 0.3 s long" test "$loud" -gt $((rate * 2 / 10)) -a "$loud" -lt $((rate * 5 / 10))
kill "$pid" 2>/dev/null
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
pid=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
