#!/usr/bin/env bash
# Runs the clock and xclock -digital -update 1 side by side under Xvfb with openbox and prints,
# for each, how long after the true second its picture changes (p50 / p99), its CPU share of
# one core, its wake-ups a second and its resident memory at the end.
# MEASURE_SECONDS sets the length of the run (120 s); MIRTEL another build of the clock.
set -euo pipefail
seconds=${MEASURE_SECONDS:-120}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-flip)
build_flip_latency measure-flip
start_x_session

rss_kb() { awk '/VmRSS/{print $2}' "/proc/$1/status"; }
# Context switches of every thread: each is a wake-up of the process or a preemption.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/{n += $2} END {print n}'; }

clock=$(XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy launch '^時計$' "$mirtel")
xclock=$(launch '^xclock$' xclock -digital -update 1)
pids+=("$clock" "$xclock")
sleep 1

"$work/flip-latency" -n 時計 -t "$seconds" -q -l "mirtel " >"$work/mirtel.flip" 2>/dev/null &
flip_clock=$!
"$work/flip-latency" -n xclock -t "$seconds" -q -l "xclock " >"$work/xclock.flip" 2>/dev/null &
flip_xclock=$!
# The tools find their windows first; the count starts with them.
sleep 0.5
clock_cpu0=$(cpu_ns "$clock") xclock_cpu0=$(cpu_ns "$xclock")
clock_sw0=$(switches "$clock") xclock_sw0=$(switches "$xclock")
start=$(date +%s%N)
wait "$flip_clock" "$flip_xclock"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

report() { # name, pid, CPU nanoseconds at the start, switches at the start
  local summary
  summary=$(grep summary "$work/$1.flip") || { echo "$1: no flips measured" >&2; return 1; }
  awk -v n="$1" -v s="$summary" -v rss="$(rss_kb "$2")" -v t="$(($(cpu_ns "$2") - $3))" \
      -v w="$(($(switches "$2") - $4))" -v ms="$elapsed_ms" 'BEGIN {
    split(s, f, " ")
    for (i = 1; i <= length(f); i++) { if (f[i] == "p50") p50 = f[i + 1]; if (f[i] == "p99") p99 = f[i + 1]
                                        if (f[i] == "count") c = f[i + 1]; if (f[i] == "missed") m = f[i + 1] }
    printf "| %-6s | %5.2f / %5.2f ms (%d s, %d missed) | %.3f %% | %4.1f wake-ups/s | %.1f MiB |\n",
           n, p50, p99, c, m, t / 1e6 / ms * 100, w / (ms / 1000), rss / 1024 }'
}
echo "| | flip after the true second, p50 / p99 | idle CPU, share of one core | wake-ups | resident memory |"
echo "|---|---|---|---|---|"
report mirtel "$clock" "$clock_cpu0" "$clock_sw0"
report xclock "$xclock" "$xclock_cpu0" "$xclock_sw0"
