#!/usr/bin/env bash
# mirtel.exe under Wine with a sound file that stops answering: alarm 1 plays a file on a FUSE
# file system whose reads never return (tests/e2e/hung_file_fs.c; Wine reads it as any Unix
# file), alarm 2 a good file six seconds later. Prints whether alarm 2 was heard on the null
# sink behind Wine's wave output, how long 終了 takes to take the window away and to end the
# process, and whether a new start then comes up.
#   measure-hung-sound-windows.sh [ANSWERED_BYTES] [MIRTEL_EXE]   (defaults: 0, build-windows/mirtel.exe)
# Needs fuse3, libfuse3-dev and /dev/fuse besides what the Windows tests use.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
answered=${1:-0}
exe=$(realpath "${2:-$root/build-windows/mirtel.exe}")
if [ -z "${MIRTEL_UNDER_XVFB:-}" ]; then
  MIRTEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$answered" "$exe"
fi
[ -e /dev/fuse ] || { echo "measure-hung-sound-windows: no /dev/fuse" >&2; exit 1; }
source "$root/scripts/wine-session.sh"
start_wine_session
source "$root/tests/windows/start-clock.sh"
export TZ=UTC
work=$(mktemp -d)
fs="" recorder="" pid="" second=""
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  # The held reads end only with the file system's process.
  [ -n "$fs" ] && { kill -KILL "$fs" 2>/dev/null; wait "$fs" 2>/dev/null || true; }
  fusermount3 -u "$work/share" 2>/dev/null || umount -l "$work/share" 2>/dev/null || true
  [ -n "$second" ] && kill "$second" 2>/dev/null || true
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  end_wine_session
  rm -rf "$work"
}
trap cleanup EXIT

# pkg-config gives several words.
# shellcheck disable=SC2046
cc -O2 -o "$work/hung_file_fs" "$root/tests/e2e/hung_file_fs.c" $(pkg-config --cflags --libs fuse3)
sox -q -R -n -r 44100 -c 2 -b 16 -e signed-integer "$work/good.wav" synth 1 sine 440 vol 0.5
mkdir -p "$work/share"
"$work/hung_file_fs" "$work/good.wav" "$answered" "$work/share" -f 2>"$work/fs.log" &
fs=$!
for _ in $(seq 100); do [ -e "$work/share/hung.wav" ] && break; sleep 0.05; done
[ -e "$work/share/hung.wav" ] || { echo "the file system did not come up"; cat "$work/fs.log"; exit 1; }

wine reg query 'HKCU\Software' >/dev/null 2>&1
at1=$(($(date +%s) + 10)) at2=$(($(date +%s) + 16))
dword() { printf '"%s"=dword:%08x\r\n' "$1" "$2"; }
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\r\n'
  for name in Jiho Option1 Option2 Option3 Option4 Option5 Timer3 H3 M3 S3; do dword $name 0; done
  dword Top 481; dword Left 243; dword DM1 3; dword DS1 0; dword DM2 5; dword DS2 0; dword DM3 10; dword DS3 0
  dword Hide 5; dword Timer1 1; dword Timer2 1
  dword H1 $((10#$(date -u -d @$at1 +%H))); dword M1 $((10#$(date -u -d @$at1 +%M))); dword S1 $((10#$(date -u -d @$at1 +%S)))
  dword H2 $((10#$(date -u -d @$at2 +%H))); dword M2 $((10#$(date -u -d @$at2 +%M))); dword S2 $((10#$(date -u -d @$at2 +%S)))
  printf '"Sound5"="%s"\r\n' "$(winepath -w "$work/share/hung.wav" | sed 's/\\/\\\\/g')"
  printf '"Sound6"="%s"\r\n' "$(winepath -w "$work/good.wav" | sed 's/\\/\\\\/g')"
} > "$work/key.reg"
wine regedit /S "$(winepath -w "$work/key.reg")" >/dev/null 2>&1

parec -d mirtel_wine.monitor --raw --format=s16le --rate=8000 --channels=1 > "$work/heard.raw" &
recorder=$!
# start_clock reads a window list that may be empty, which errexit would take as a failure.
start_clock "$exe" || true
[ -n "$window" ] || { echo "no window"; exit 1; }
while [ "$(date +%s)" -lt $((at2 + 3)) ]; do sleep 0.2; done
kill "$recorder" 2>/dev/null; wait "$recorder" 2>/dev/null || true; recorder=""
loud=$(od -An -v -td2 -w2 "$work/heard.raw" | awk '$1 > 3000 || $1 < -3000 { n++ } END { print n + 0 }')
echo "reads held by the hung file system: $(grep -c held "$work/fs.log" || true)"
echo "alarm 2 (the good file, 6 s after the hung one): $loud loud samples of 8 kHz mono heard"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 32 + 8)) click 3
sleep 0.8
t0=$(date +%s%N)
xdotool key Up Return
gone="" ended=""
for _ in $(seq 1500); do
  now=$(date +%s%N)
  [ -z "$gone" ] && [ -z "$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null)" ] && gone=$(((now - t0) / 1000000))
  [ -z "$ended" ] && ! kill -0 "$pid" 2>/dev/null && ended=$(((now - t0) / 1000000))
  [ -n "$gone" ] && [ -n "$ended" ] && break
  sleep 0.01
done
echo "終了: window gone after ${gone:-more than 15000} ms, process ended after ${ended:-more than 15000} ms"
if [ -d "/proc/$pid" ]; then
  echo "left of the process: state $(awk '{print $3}' /proc/$pid/stat), $(ls /proc/$pid/task | wc -l) threads, waiting in: $(for t in /proc/$pid/task/*; do cat "$t/wchan" 2>/dev/null; echo; done | sort | uniq -c | tr -s ' \n' ' ')"
fi

wine "$exe" >/dev/null 2>&1 &
second=$!
shown=""
for _ in $(seq 300); do
  [ -n "$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null)" ] && { shown=1; break; }
  kill -0 "$second" 2>/dev/null || break
  sleep 0.05
done
if [ -n "$shown" ]; then
  echo "a new start after 終了 shows its window"
else
  status=0
  kill -0 "$second" 2>/dev/null || { wait "$second" || status=$?; }
  echo "a new start after 終了 shows no window within 15 s (status $status)"
fi
kill -KILL "$fs" 2>/dev/null; wait "$fs" 2>/dev/null || true; fs=""
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null || echo "once the file system is gone, the old process ends"
