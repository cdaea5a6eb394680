#!/usr/bin/env bash
# Runs the Windows test programs of build-windows/ under Wine, in a fresh Wine prefix on a
# private X server, with CTest (label `windows`).
#   run-windows-tests.sh [CTEST-ARGS...]
# Besides the Windows list it uses the test list's xvfb, pulseaudio, pulseaudio-utils, sox, openbox,
# xdotool and x11-utils.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${MIRTEL_UNDER_XVFB:-}" ]; then
  MIRTEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

source "$root/scripts/wine-session.sh"
start_wine_session

cd "$root"
ctest --preset windows "$@"
