#!/usr/bin/env bash
# The real clock under Xvfb with a sound file that stops answering: alarm 1 plays a file on a
# FUSE file system whose reads never return (tests/e2e/hung_file_fs.c), alarm 2 a good file
# six seconds later. Prints whether alarm 2 was heard (loud samples on a private PulseAudio
# null sink), how long 終了 takes to take the window away and to end the clock's main thread
# and the whole process, and whether a new start then comes up.
#   measure-hung-sound.sh [ANSWERED_BYTES]   (bytes of the file read before the reads hang; 0)
# Needs fuse3 and libfuse3-dev, /dev/fuse, and root or a user allowed to mount FUSE;
# MIRTEL names another build of the clock.
set -euo pipefail
answered=${1:-0}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-hung-sound)
[ -e /dev/fuse ] || { echo "measure-hung-sound: no /dev/fuse" >&2; exit 1; }
# pkg-config gives several words.
# shellcheck disable=SC2046
cc -O2 -o "$work/hung_file_fs" "$measure_root/tests/e2e/hung_file_fs.c" $(pkg-config --cflags --libs fuse3)

sox -q -R -n -r 44100 -c 2 -b 16 -e signed-integer "$work/good.wav" synth 1 sine 440 vol 0.5
mkdir -p "$work/share"
"$work/hung_file_fs" "$work/good.wav" "$answered" "$work/share" -f 2>"$work/fs.log" &
fs=$!
release_share() {
  # The held reads end only with the file system's process.
  kill -KILL "$fs" 2>/dev/null || true
  wait "$fs" 2>/dev/null || true
  fusermount3 -u "$work/share" 2>/dev/null || umount -l "$work/share" 2>/dev/null || true
}
trap 'release_share; end_x_session; rm -rf "$work"' EXIT
wait_for 5 test -e "$work/share/hung.wav" || { echo "the file system did not come up"; cat "$work/fs.log"; exit 1; }

export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
source "$measure_root/scripts/private-pulse.sh"
start_private_pulse "$work" mirtel_measure || exit 1
pids+=("$private_pulse")
parec -d mirtel_measure.monitor --format=s16le --channels=1 --rate=44100 --raw >"$work/heard.raw" &
pids+=($!)

export TZ=UTC LC_ALL=C.UTF-8 SDL_AUDIODRIVER=pulseaudio XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/mirtel"
at1=$(($(date +%s) + 8)) at2=$(($(date +%s) + 14))
hms() { date -u -d "@$1" '+%H %M %S'; }
read -r h1 m1 s1 < <(hms "$at1")
read -r h2 m2 s2 < <(hms "$at2")
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n'
  for v in Jiho=0 Top=100 Left=100 H1=$((10#$h1)) M1=$((10#$m1)) S1=$((10#$s1)) \
           H2=$((10#$h2)) M2=$((10#$m2)) S2=$((10#$s2)) H3=0 M3=0 S3=0 \
           DM1=3 DS1=0 DM2=5 DS2=0 DM3=10 DS3=0 Hide=3 Timer1=1 Timer2=1 Timer3=0 \
           Option1=0 Option2=0 Option3=0 Option4=0 Option5=0; do
    printf '"%s"=dword:%08x\n' "${v%%=*}" "${v#*=}"
  done
  printf '"Sound5"="%s"\n"Sound6"="%s"\n' "$work/share/hung.wav" "$work/good.wav"
} >"$XDG_CONFIG_HOME/mirtel/registry.reg"

start_x_session
start_private_bus
setsid "$mirtel" >"$work/mirtel.log" 2>&1 &
clock=$!
pids+=("$clock")
wait_for 20 xdotool search --onlyvisible --name '^時計$' >/dev/null || { echo "no window" >&2; exit 1; }
wid=$(xdotool search --onlyvisible --name '^時計$' | head -n1)

# Alarm 1 at at1 (the hung file), alarm 2 at at2 (the good one); listen until at2 + 3 s.
while [ "$(date +%s)" -lt $((at2 + 3)) ]; do sleep 0.2; done
held=$(grep -c 'held' "$work/fs.log" || true)
# Loud samples, and when the first was heard against alarm 2's second.
read -r loud first < <(python3 - "$work/heard.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
loud = [i for i, s in enumerate(samples) if abs(s) > 3000]
print(len(loud), (len(samples) - loud[0]) / 44100 if loud else -1)
PY
)
echo "reads held by the hung file system: $held"
echo "alarm 2 (the good file, 6 s after the hung one): $loud loud samples heard$([ "$loud" -gt 0 ] && printf ', the first %.1f s before the recording ended' "$first")"

# 終了 through the right-button menu, as a user ends the clock.
xdotool mousemove --window "$wid" 100 8 click 3
sleep 0.3
t0=$(date +%s%N)
xdotool key Up Return
gone="" main="" ended=""
for _ in $(seq 1000); do
  now=$(date +%s%N)
  [ -z "$gone" ] && ! xdotool search --onlyvisible --name '^時計$' >/dev/null 2>&1 && gone=$(((now - t0) / 1000000))
  state=$(awk '{print $3}' "/proc/$clock/stat" 2>/dev/null || echo gone)
  [ -z "$main" ] && { [ "$state" = Z ] || [ "$state" = gone ]; } && main=$(((now - t0) / 1000000))
  [ -z "$ended" ] && [ "$state" = gone ] && ended=$(((now - t0) / 1000000))
  [ -n "$gone" ] && [ -n "$main" ] && [ -n "$ended" ] && break
  sleep 0.01
done
echo "終了: window gone after ${gone:-more than 10000} ms, main thread ended after ${main:-more than 10000} ms, process ended after ${ended:-more than 10000} ms"
if [ -d "/proc/$clock" ]; then
  echo "threads left in the process: $(ls "/proc/$clock/task" | wc -l), waiting in: $(for t in /proc/"$clock"/task/*; do cat "$t/wchan" 2>/dev/null; echo; done | sort | uniq -c | tr -s ' \n' ' ')"
fi

# A new start while the old process may still be held by its read.
setsid "$mirtel" >"$work/second.log" 2>&1 &
second=$!
pids+=("$second")
if wait_for 10 xdotool search --onlyvisible --name '^時計$' >/dev/null; then
  echo "a new start after 終了 shows its window"
else
  status=0
  kill -0 "$second" 2>/dev/null || { wait "$second" || status=$?; }
  echo "a new start after 終了 shows no window (status $status): $(head -c 300 "$work/second.log")"
fi
release_share
wait_for 5 sh -c "! test -d /proc/$clock" && echo "once the file system is gone, the old process ends"
