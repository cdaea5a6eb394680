#!/usr/bin/env bash
# A second start of mirtel.exe under Wine, facing a clock of the session that answers, one whose
# window never reads its messages, and one that has no window: session_holder.exe stands in for
# the running clock. Only an answer ends the second start quietly with 0; otherwise it says so in
# one line on its standard error and ends with 1, within a few seconds. Run by
# scripts/run-windows-tests.sh, which provides WINEPREFIX and an X server.
# Usage: second-start.sh MIRTEL_EXE SESSION_HOLDER_EXE
set -uo pipefail
clock=$1 holder_exe=$2
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/checks.sh"
: "${WINEPREFIX:?run from scripts/run-windows-tests.sh}" "${DISPLAY:?}"
scratch=$(mktemp -d)
holder=
stop_holder() {
  if [ -n "$holder" ]; then
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
  fi
  holder=
}
trap 'stop_holder; rm -rf "$scratch"' EXIT

line='^mirtel: Local\\MIRTEL\.Clock is held by a running clock, but it did not answer within 2 s: '
for row in "answers 0 -" "silent 1 the request to show itself timed out" "windowless 1 it has no clock window"; do
  read -r mode status problem <<<"$row"
  wine "$holder_exe" "$mode" 60 >"$scratch/holder.out" 2>&1 &
  holder=$!
  for _ in $(seq 200); do grep -q ready "$scratch/holder.out" && break; sleep 0.05; done
  check "$mode: the stand-in holds the session" grep -q ready "$scratch/holder.out"

  start=$SECONDS
  timeout 30 wine "$clock" >"$scratch/out" 2>"$scratch/err"
  got=$?
  check "$mode: the second start ends with $status" test "$got" = "$status"
  check "$mode: it ends within 10 s" test $((SECONDS - start)) -le 10
  if [ "$status" = 0 ]; then
    check "$mode: the running clock was asked to show itself" grep -q presented "$scratch/holder.out"
    check "$mode: nothing is said" test ! -s "$scratch/err"
  else
    check "$mode: one line says the clock did not answer, and why" \
      bash -c '[ "$(wc -l <"$1")" = 1 ] && grep -Eq "$2$3\$" "$1"' _ "$scratch/err" "$line" "$problem"
    [ "$failed" -gt 0 ] && cat "$scratch/err"
  fi
  stop_holder
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
