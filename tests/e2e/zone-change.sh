#!/usr/bin/env bash
# The real clock follows a change of the system's time zone within a second. In a private
# mount namespace a file of our own stands over /etc/localtime; the clock starts on UTC at
# 02:29:48 (faked) with the hourly chime on, and at 02:29:59.3 the file becomes Kolkata's
# zone (UTC+5:30), so that 02:30:00 UTC reads 08:00:00: the chime sounds only if the clock
# took the new zone within 0.7 s. Usage: zone-change.sh MIRTEL RAW_BURSTS
set -uo pipefail
mirtel=$(realpath "$1")
bursts=$(realpath "$2")
source "$(dirname "$0")/../../scripts/x-session.sh"

if ! unshare -m true 2>/dev/null; then
  echo "skipped: no private mount namespace (needs root)"
  exit 77
fi
if [ ! -e /etc/localtime ]; then
  echo "skipped: no /etc/localtime to stand over"
  exit 77
fi

start_x_session || exit 1

sox -q -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 0.2 sine 660 vol 0.5
mkdir -p "$work/config/mirtel"
{
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n"Jiho"=dword:00000001\n'
  printf '"Top"=dword:000001e1\n"Left"=dword:000000f3\n"Hide"=dword:00000005\n'
  for v in H1 M1 S1 H2 M2 S2 H3 M3 S3 DM1 DS1 DM2 DS2 DM3 DS3 Timer1 Timer2 Timer3 \
           Option1 Option2 Option3 Option4 Option5; do
    printf '"%s"=dword:00000000\n' "$v"
  done
  printf '"Sound1"="%s"\n' "$work/short.wav"
} >"$work/config/mirtel/registry.reg"
cp /usr/share/zoneinfo/UTC "$work/localtime"
touch -d '2020-01-01' "$work/localtime"

# Faked as an offset from the real time, so that this script knows the clock's time too.
start=$(date -u -d '2026-01-01 02:29:48' +%s)
offset=$((start - $(date +%s)))
real_at() { # the real epoch time at which the clock reads 2026-01-01 HH:MM:SS[.fff] UTC
  awk -v t="$(date -u -d "2026-01-01 $1" +%s.%N)" -v o="$offset" 'BEGIN { printf "%.3f", t - o }'
}

XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 \
  setsid unshare -m sh -c 'mount --bind "$1" /etc/localtime && shift && exec "$@"' sh "$work/localtime" \
  env -u TZ faketime -f "$offset" "$mirtel" >"$work/log" 2>&1 &
clock=$!
pids+=($clock)
if ! wait_for 10 sh -c "xdotool search --onlyvisible --name '^時計\$' >/dev/null"; then
  echo "FAILED: no window"; cat "$work/log"; exit 1
fi

sleep_until() { # a real epoch time, with a fraction
  local left
  left=$(awk -v t="$1" -v n="$(date +%s.%N)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')
  sleep "$left"
}

change_at=$(real_at 02:29:59.3)
if awk -v t="$change_at" -v n="$(date +%s.%N)" 'BEGIN { exit !(n > t - 0.5) }'; then
  echo "FAILED: the clock took more than ten seconds to show its window"; exit 1
fi
sleep_until "$change_at"
# In place, so that the file under the mount keeps its inode.
cat /usr/share/zoneinfo/Asia/Kolkata >"$work/localtime"
changed=$(date +%s.%N)
echo "zone changed at $(date -u -d "@$(awk -v c="$changed" -v o="$offset" 'BEGIN { printf "%.3f", c + o }')" +%T.%3N) (the clock's UTC)"
sleep_until "$(real_at 02:30:02)"
kill -- "-$clock" 2>/dev/null
wait "$clock" 2>/dev/null

heard=$("$bursts" "$work/out.raw")
echo "heard: $heard"
case "$heard" in
  bursts=1\ *) echo "ok: the chime of 08:00:00 Kolkata sounded"; exit 0 ;;
  *) echo "FAILED: the clock did not follow the zone within a second"; cat "$work/log"; exit 1 ;;
esac
