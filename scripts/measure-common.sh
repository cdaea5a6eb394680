# Sourced by the scripts that measure the real clock, in place of x-session.sh (which it
# sources, so $work, $pids and start_x_session are there as before): finds the clock to
# measure, builds the flip-latency tool, and starts programs and reads what they cost.

measure_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$measure_root/scripts/x-session.sh"
# xdotool finds the clock's window by its name, 時計, only in a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

# The clock to measure: MIRTEL, else the one the default build makes. Prints its full path;
# fails, naming the script, when there is none.
clock_binary() { # script name
  local path=${MIRTEL:-$measure_root/build/app/linux/mirtel}
  if [ ! -x "$path" ]; then
    echo "$1: no clock at $path; build it first (cmake --build build --target mirtel) or set MIRTEL" >&2
    return 1
  fi
  realpath "$path"
}

# Builds $work/flip-latency, which prints how long after each true second a window's picture
# changes. Its source sits in the shared folder beside the repository, or beside the main
# checkout when this is a git worktree; FLIP_LATENCY_SOURCE names it anywhere else.
build_flip_latency() { # script name
  local source=${FLIP_LATENCY_SOURCE:-} common
  if [ -z "$source" ]; then
    source="$measure_root/../shared/tools/flip-latency.c"
    common=$(git -C "$measure_root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    if [ ! -f "$source" ] && [ -n "$common" ]; then
      source="$(dirname "$common")/../shared/tools/flip-latency.c"
    fi
  fi
  if [ ! -f "$source" ]; then
    echo "$1: flip-latency.c is missing (looked for $source); set FLIP_LATENCY_SOURCE" >&2
    return 1
  fi
  cc -O2 -o "$work/flip-latency" "$source" -lX11 -lXdamage -lXfixes
}

# Starts a program in a session of its own and prints its pid once its window shows.
launch() { # window name, then the command
  local name=$1; shift
  setsid "$@" >"$work/$(basename "$1").log" 2>&1 &
  pids+=($!)
  wait_for 20 xdotool search --onlyvisible --name "$name" >/dev/null || { echo "no window $name" >&2; return 1; }
  echo "${pids[-1]}"
}

# CPU time of every thread in nanoseconds: finer than the clock ticks of /proc/PID/stat.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%d", n}'; }
