#!/usr/bin/env bash
# Measures the clock beside xclock -digital -update 1 under Xvfb with openbox: time from
# launch to the mapped window, resident memory after a minute, CPU time over that minute.
set -euo pipefail
seconds=${MEASURE_SECONDS:-60}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-figures)
start_x_session

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/VmRSS/{print $2}' "/proc/$1/status"; }

# Starts a program and waits for its window; prints the pid and the milliseconds it took.
launch() { # window name, then the command
  local name=$1; shift
  local start end pid
  start=$(date +%s%N)
  setsid "$@" >/dev/null 2>&1 &
  pid=$!
  pids+=($pid)
  local limit=$((SECONDS + 20))
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
    [ $SECONDS -lt $limit ] || { echo "no window $name" >&2; return 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  echo "$pid $(((end - start) / 1000000))"
}

read -r clock clock_ms < <(XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy launch '^時計$' "$mirtel")
read -r xclock xclock_ms < <(launch '^xclock$' xclock -digital -update 1)
sleep 1
clock_cpu0=$(cpu_ticks "$clock")
xclock_cpu0=$(cpu_ticks "$xclock")
sleep "$seconds"
clock_cpu=$(($(cpu_ticks "$clock") - clock_cpu0))
xclock_cpu=$(($(cpu_ticks "$xclock") - xclock_cpu0))

report() { # name, ms to map, pid, cpu ticks
  awk -v n="$1" -v ms="$2" -v rss="$(rss_kb "$3")" -v t="$4" -v hz="$ticks" -v s="$seconds" 'BEGIN {
    printf "%-8s mapped after %4d ms, %5.1f MB resident, %4d ms CPU in %d s (%.3f %% of one core)\n",
           n, ms, rss / 1024, t * 1000 / hz, s, t / hz / s * 100 }'
}
report mirtel "$clock_ms" "$clock" "$clock_cpu"
report xclock "$xclock_ms" "$xclock" "$xclock_cpu"
