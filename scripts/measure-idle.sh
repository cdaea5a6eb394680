#!/usr/bin/env bash
# Runs the clock, xclock -digital -update 1 and the bare Qt window of bench/ side by side under
# Xvfb with openbox, all three in the same run, and prints for each: the flip after the true
# second (p50 / p99; the clock and xclock), CPU share of one core, wake-ups a second (voluntary
# context switches of the main thread), anonymous memory, PSS and resident memory. Then the
# clock's system calls per idle second (strace) and where its anonymous memory lies (smaps).
# MEASURE_SECONDS sets the length of the run (60 s); MIRTEL another build of the clock; BARE
# another bare window; STRACE_SECONDS the strace count (10 s, 0 for none).
set -euo pipefail
seconds=${MEASURE_SECONDS:-60}
strace_seconds=${STRACE_SECONDS:-10}
source "$(dirname "$0")/measure-common.sh"
mirtel=$(clock_binary measure-idle)
bare=${BARE:-$measure_root/build/bench/bare_window}
[ -x "$bare" ] || { echo "measure-idle: no bare window at $bare; build bare_window first" >&2; exit 1; }
bare=$(realpath "$bare")
build_flip_latency measure-idle
start_x_session

main_wakeups() { awk '/^voluntary_ctxt_switches/{print $2}' "/proc/$1/task/$1/status"; }
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
pss_kb() { awk '/^Pss:/{print $2}' "/proc/$1/smaps_rollup"; }

clock=$(XDG_CONFIG_HOME="$work" SDL_AUDIODRIVER=dummy launch '^時計$' "$mirtel")
xclock=$(launch '^xclock$' xclock -digital -update 1)
bare=$(launch '^bare$' "$bare")
pids+=("$clock" "$xclock" "$bare")
sleep 2

"$work/flip-latency" -n 時計 -t "$seconds" -q -l "mirtel " >"$work/mirtel.flip" 2>/dev/null &
flip_clock=$!
"$work/flip-latency" -n xclock -t "$seconds" -q -l "xclock " >"$work/xclock.flip" 2>/dev/null &
flip_xclock=$!
sleep 0.5
declare -A cpu0 sw0
for p in "$clock" "$xclock" "$bare"; do cpu0[$p]=$(cpu_ns "$p"); sw0[$p]=$(main_wakeups "$p"); done
start=$(date +%s%N)
wait "$flip_clock" "$flip_xclock"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

report() { # name, pid
  local summary=""
  [ -f "$work/$1.flip" ] && summary=$(grep summary "$work/$1.flip" || true)
  awk -v n="$1" -v s="$summary" -v t="$(($(cpu_ns "$2") - ${cpu0[$2]}))" \
      -v w="$(($(main_wakeups "$2") - ${sw0[$2]}))" -v ms="$elapsed_ms" -v anon="$(status_kb "$2" RssAnon)" \
      -v pss="$(pss_kb "$2")" -v rss="$(status_kb "$2" VmRSS)" 'BEGIN {
    flip = "—"
    if (s != "") {
      split(s, f, " ")
      for (i = 1; i <= length(f); i++) { if (f[i] == "p50") p50 = f[i + 1]; if (f[i] == "p99") p99 = f[i + 1] }
      flip = sprintf("%5.2f / %5.2f ms", p50, p99)
    }
    printf "| %-6s | %s | %.3f %% | %4.2f | %.2f MiB | %.1f MiB | %.1f MiB |\n",
           n, flip, t / 1e6 / ms * 100, w / (ms / 1000), anon / 1024, pss / 1024, rss / 1024 }'
}
echo "| $seconds s | flip p50 / p99 | idle CPU | wake-ups/s (main thread) | anonymous | PSS | resident |"
echo "|---|---|---|---|---|---|---|"
report mirtel "$clock"
report xclock "$xclock"
report bare "$bare"

if [ "$strace_seconds" -gt 0 ] && command -v strace >/dev/null; then
  timeout -s INT "$strace_seconds" strace -c -f -p "$clock" -o "$work/strace" 2>/dev/null || true
  echo
  echo "system calls of the idle clock per second, over $strace_seconds s:"
  awk -v s="$strace_seconds" '/^ *[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+/ {
      if ($NF == "total") next; calls = $4; name = $NF; printf "  %-20s %6.1f\n", name, calls / s; total += calls }
    END { printf "  %-20s %6.1f\n", "total", total / s }' "$work/strace"
fi

echo
echo "anonymous memory of the clock by mapping (kB, largest first):"
awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anon]") }
     /^Anonymous:/ { a[name] += $2 }
     END { for (n in a) if (a[n] > 0) printf "  %7d  %s\n", a[n], n }' "/proc/$clock/smaps" | sort -rn | head -12

echo
echo "resident memory of the clock beyond the bare window, by mapping (kB, largest first):"
by_mapping() { awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6 ? $6 : "[anon]") }
                    /^Rss:/ { r[name] += $2 } END { for (n in r) print r[n], n }' "/proc/$1/smaps"; }
by_mapping "$bare" >"$work/bare.rss"
by_mapping "$clock" | awk 'NR == FNR { b[$2] = $1; next } { d = $1 - b[$2]; if (d >= 64 || d <= -64) printf "  %+7d  %s\n", d, $2 }' \
  "$work/bare.rss" - | sort -rn | head -15
