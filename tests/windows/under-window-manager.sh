#!/usr/bin/env bash
# Runs a command on the X server with a window manager, as a desktop has one: with none, Wine
# waits two seconds for every framed window it hides. Starts openbox when no window manager
# runs, and ends it afterwards. Usage: under-window-manager.sh COMMAND...
set -u
wm=
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
"$@"
status=$?
if [ -n "$wm" ]; then
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  # openbox leaves its mark on the root window: the next script would take it for a window
  # manager still running.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
fi
exit "$status"
