#!/usr/bin/env bash
# Plays a 10-minute WAV (106 MB of 44.1 kHz 16-bit stereo) as alarm 1 of the real clock under
# Xvfb and prints how the seconds flip meanwhile (the longest flip after the true second, and
# the seconds with no flip at all) and how much the clock grew while it played.
# MEASURE_SECONDS sets how long the flips are watched (30 s); MIRTEL another build of the clock.
set -euo pipefail
seconds=${MEASURE_SECONDS:-30}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-long-sound)
build_flip_latency measure-long-sound

wav="$work/long.wav"
python3 - "$wav" <<'PY'
import struct, sys
frames = 600 * 44100
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + frames * 4) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" + struct.pack("<I", frames * 4))
    second = b"".join(struct.pack("<hh", (i % 100) * 200 - 10000, 0) for i in range(44100))
    for _ in range(600):
        f.write(second)
PY

export TZ=UTC LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/mirtel"
at=$(($(date +%s) + 6))
h=$(date -u -d "@$at" +%H) m=$(date -u -d "@$at" +%M) s=$(date -u -d "@$at" +%S)
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n'
  for v in Jiho=0 Top=100 Left=100 H1=$((10#$h)) M1=$((10#$m)) S1=$((10#$s)) H2=0 M2=0 S2=0 H3=0 M3=0 S3=0 \
           DM1=3 DS1=0 DM2=5 DS2=0 DM3=10 DS3=0 Hide=3 Timer1=1 Timer2=0 Timer3=0 \
           Option1=0 Option2=0 Option3=0 Option4=0 Option5=0; do
    printf '"%s"=dword:%08x\n' "${v%%=*}" "${v#*=}"
  done
  printf '"Sound5"="%s"\n' "$wav"
} >"$XDG_CONFIG_HOME/mirtel/registry.reg"

start_x_session
setsid "$mirtel" >"$work/mirtel.log" 2>&1 &
clock=$!
pids+=($clock)
wait_for 20 xdotool search --onlyvisible --name '^時計$' >/dev/null || { echo "no window" >&2; exit 1; }
"$work/flip-latency" -n 時計 -t "$seconds" -q -l "mirtel " >"$work/flip" 2>/dev/null &
flip=$!
rss() { awk '/VmRSS/{print $2}' "/proc/$clock/status"; }
sleep 2
before=$(rss) peak=$before
while kill -0 "$flip" 2>/dev/null; do
  now=$(rss); [ "$now" -gt "$peak" ] && peak=$now
  sleep 0.2
done
grep summary "$work/flip"
echo "resident before the alarm $((before / 1024)) MiB, peak while it played $((peak / 1024)) MiB, grown $(((peak - before) / 1024)) MiB"
