#!/usr/bin/env bash
# The command line as a desktop program answers it: exit status, standard output and
# standard error for each case. Needs no X server. Usage: command-line.sh MIRTEL
set -uo pipefail
mirtel=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 TZ=UTC XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM
failed=0

# name | environment (env arguments) | arguments | exit status | stdout pattern | stderr line
cases=(
  "help|-|--help|0|^Usage: mirtel |"
  "help short|-|-h|0|^Usage: mirtel |"
  "version|-|--version|0|^mirtel [0-9]+\.[0-9]+$|"
  "version after Qt options|-|-platform offscreen -display :1 --version|0|^mirtel [0-9]+\.[0-9]+$|"
  "bad argument|-|--bogus|2||^mirtel: unknown argument '--bogus' \(see mirtel --help\)$"
  "file argument|-|chime.wav|2||^mirtel: unknown argument 'chime.wav' \(see mirtel --help\)$"
  "Qt option without value|-|-display|2||^mirtel: option '-display' needs a value \(see mirtel --help\)$"
  "no DISPLAY|-u DISPLAY|-|1||^mirtel: no X display to show the clock on: DISPLAY is not set; the clock needs an X11 desktop session"
  "refusing display|DISPLAY=:271|-|1||^mirtel: cannot open the X display \":271\"; the clock needs an X11 desktop session"
  "refusing -display|-u DISPLAY|-display :272|1||^mirtel: cannot open the X display \":272\"; "
  "refusing display, xcb asked for|DISPLAY=:273 QT_QPA_PLATFORM=xcb|-|1||^mirtel: cannot open the X display \":273\"; "
  "platform that cannot be loaded|QT_QPA_PLATFORM=nosuch|-|1||^mirtel: Qt platform \"nosuch\": there the clock cannot place its window, stay on top or keep off the taskbar; "
  "-platform that cannot be loaded|-|-platform nosuch:opt|1||^mirtel: Qt platform \"nosuch\": there the clock cannot "
)

for c in "${cases[@]}"; do
  IFS='|' read -r name environment arguments status out err <<<"$c"
  [ "$environment" = "-" ] && environment=""
  [ "$arguments" = "-" ] && arguments=""
  # shellcheck disable=SC2086
  env $environment "$mirtel" $arguments >"$work/out" 2>"$work/err" </dev/null
  got=$?
  problems=()
  [ "$got" -eq "$status" ] || problems+=("exit status $got, expected $status")
  if [ -n "$out" ]; then
    head -n1 "$work/out" | grep -Eq "$out" || problems+=("standard output does not match /$out/")
  else
    [ ! -s "$work/out" ] || problems+=("unexpected standard output")
  fi
  if [ -n "$err" ]; then
    [ "$(wc -l <"$work/err")" -eq 1 ] || problems+=("standard error is not one line")
    grep -Eq "$err" "$work/err" || problems+=("standard error does not match /$err/")
  else
    [ ! -s "$work/err" ] || problems+=("unexpected standard error")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: ${problems[*]}"
    sed 's/^/  stdout: /' "$work/out"; sed 's/^/  stderr: /' "$work/err"
    failed=$((failed + 1))
  fi
done

[ ! -e "$XDG_CONFIG_HOME" ] || { echo "FAILED: a run that did not start wrote settings"; failed=$((failed + 1)); }
exit $((failed > 0))
