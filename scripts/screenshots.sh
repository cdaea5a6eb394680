#!/usr/bin/env bash
# Starts the real clock under Xvfb with openbox and saves pictures of its window, collapsed
# and expanded (stopwatch running), as docs/mirtel-collapsed.png and docs/mirtel-expanded.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash "$(dirname "$0")/install-deps.sh" screenshots
mirtel=$(realpath build/app/linux/mirtel)
source scripts/x-session.sh
source scripts/screenshot-common.sh
start_x_session

XDG_CONFIG_HOME="$work" start_shot_clock "$mirtel" "$work/log"

shoot_window docs/mirtel-collapsed.png
xdotool mousemove --window "$wid" 92 24 click 1
sleep 2.3
shoot_window docs/mirtel-expanded.png
echo "saved docs/mirtel-collapsed.png and docs/mirtel-expanded.png"
