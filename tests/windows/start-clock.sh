# Sourced by the Windows end-to-end scripts. `start_clock EXE` starts the clock under Wine in the
# background and waits up to 15 s for its window "時計": $pid is the process, $window the
# window's X id, empty when none came.
start_clock() {
  wine "$1" >/dev/null 2>&1 &
  pid=$!
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null | head -1)
    [ -n "$window" ] && return 0
    sleep 0.05
  done
}
