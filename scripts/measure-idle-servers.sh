#!/usr/bin/env bash
# The idle cost of the clock against xclock -digital -update 1, each on an X server of its own
# (Xvfb with openbox), one after the other in the same run: CPU share of one core for the
# program (all its threads) and for its X server, wake-ups a second of the program's main
# thread, and the clock's total as a multiple of xclock's. Then a profile of the idle clock:
# its system calls a second (strace) and, where xtrace is installed (Debian: xtrace), the X
# requests of one idle second with the rectangles they draw. Usage:
#   measure-idle-servers.sh [MIRTEL]      (MEASURE_SECONDS: length of each run, 60 s;
#                                          PROFILE_SECONDS: length of the profile, 10 s)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure-common.sh"
[ $# -gt 0 ] && export MIRTEL=$1
mirtel=$(clock_binary measure-idle-servers) || exit 1
command -v xclock >/dev/null || { echo "measure-idle-servers: xclock is missing (x11-apps)" >&2; exit 1; }
seconds=${MEASURE_SECONDS:-60}
profile_seconds=${PROFILE_SECONDS:-10}

main_wakeups() { awk '/^voluntary_ctxt_switches/{print $2}' "/proc/$1/task/$1/status"; }

# One program on a server of its own; prints "program-% server-% wake-ups/s".
measure() { # window name, then the command
  local name=$1; shift
  (
    source "$here/x-session.sh"
    start_x_session >/dev/null || exit 1
    server=""
    for p in "${pids[@]}"; do
      [ "$(cat /proc/"$p"/comm 2>/dev/null)" = Xvfb ] && server=$p
    done
    XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy setsid "$@" >"$work/program.log" 2>&1 &
    program=$!
    pids+=($program)
    wait_for 20 sh -c "xdotool search --onlyvisible --name '$name' >/dev/null" || { echo "no window $name" >&2; exit 1; }
    sleep 3
    p0=$(cpu_ns "$program"); s0=$(cpu_ns "$server"); w0=$(main_wakeups "$program"); t0=$(date +%s%N)
    sleep "$seconds"
    p1=$(cpu_ns "$program"); s1=$(cpu_ns "$server"); w1=$(main_wakeups "$program"); t1=$(date +%s%N)
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v w=$((w1 - w0)) -v t=$((t1 - t0)) \
      'BEGIN { printf "%.4f %.4f %.2f\n", p / t * 100, s / t * 100, w / (t / 1e9) }'
  )
}

read -r clock_p clock_s clock_w < <(measure '^時計$' "$mirtel")
read -r xclock_p xclock_s xclock_w < <(measure '^xclock$' xclock -digital -update 1)
echo "| $seconds s, own X server each | program | its X server | together | wake-ups/s |"
echo "|---|---|---|---|---|"
awk -v a="$clock_p" -v b="$clock_s" -v w="$clock_w" 'BEGIN { printf "| mirtel | %.3f %% | %.3f %% | %.3f %% | %.2f |\n", a, b, a + b, w }'
awk -v a="$xclock_p" -v b="$xclock_s" -v w="$xclock_w" 'BEGIN { printf "| xclock | %.3f %% | %.3f %% | %.3f %% | %.2f |\n", a, b, a + b, w }'
awk -v a="$clock_p" -v b="$clock_s" -v c="$xclock_p" -v d="$xclock_s" \
  'BEGIN { printf "mirtel with its server costs %.2f times xclock with its server\n", (a + b) / (c + d) }'

# What the idle clock does in a second.
(
  source "$here/x-session.sh"
  start_x_session >/dev/null || exit 1
  export XDG_CONFIG_HOME="$work"
  if command -v xtrace >/dev/null; then
    SDL_AUDIODRIVER=dummy setsid xtrace -n -k -o "$work/trace" -- "$mirtel" >"$work/program.log" 2>&1 &
  else
    SDL_AUDIODRIVER=dummy setsid "$mirtel" >"$work/program.log" 2>&1 &
  fi
  pids+=($!)
  wait_for 20 sh -c "xdotool search --onlyvisible --name '^時計$' >/dev/null" || exit 1
  sleep 3
  clock=$(pgrep -n -f "^$mirtel\$" || true)
  start=$( [ -f "$work/trace" ] && wc -l <"$work/trace" || echo 0)
  if [ -n "$clock" ] && command -v strace >/dev/null; then
    timeout -s INT "$profile_seconds" strace -c -f -p "$clock" -o "$work/strace" 2>/dev/null || true
    echo
    echo "system calls of the idle clock a second, over $profile_seconds s:"
    awk -v s="$profile_seconds" '/^ *[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+/ {
        if ($NF == "total") next; printf "  %-20s %6.1f\n", $NF, $4 / s; total += $4 }
      END { printf "  %-20s %6.1f\n", "total", total / s }' "$work/strace"
  else
    sleep "$profile_seconds"
  fi
  if [ -f "$work/trace" ]; then
    sed -n "$((start + 1)),\$p" "$work/trace" >"$work/idle"
    echo
    echo "X requests of the idle clock a second, over $profile_seconds s:"
    grep -o 'Request([0-9]*): [A-Za-z]*' "$work/idle" | awk '{print $2}' | sort | uniq -c | sort -rn |
      awk -v s="$profile_seconds" '{ printf "  %-20s %6.1f\n", $2, $1 / s }'
    echo "what they draw (one second's worth):"
    grep -E 'Request\([0-9]*\): (PutImage|CopyArea|ShmPutImage)' "$work/idle" | tail -n 2 |
      sed -e 's/.*Request([0-9]*): /  /' -e 's/ format=[^ ]*//' -e 's/ drawable=[^ ]*//' -e 's/ src-drawable=[^ ]*//' \
          -e 's/ dst-drawable=[^ ]*//' -e 's/ gc=[^ ]*//' -e 's/ left-pad=[^ ]*//' -e 's/ depth=[^ ]*//'
  fi
)
