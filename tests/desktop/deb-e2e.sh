#!/usr/bin/env bash
# The .deb from end to end: builds it with CPack, has lintian look at it, installs it with
# apt-get, starts the installed /usr/bin/mirtel under Xvfb with openbox, checks its window,
# its icon and the installed manual, then purges the package and checks that nothing of it
# is left outside the user's config folder. Installs on this machine, so it runs only as root, and only
# when the package is not installed already. Usage: deb-e2e.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
if dpkg-query -W -f='${Status}' mirtel 2>/dev/null | grep -q 'ok installed'; then
  echo "skipped: mirtel is installed on this machine already"; exit 77
fi

installed_by_us=0
source "$(dirname "$0")/../../scripts/x-session.sh"

apt() { apt-get -y -q -o DPkg::Lock::Timeout=900 "$@" >>"$work/apt.log" 2>&1; }

cleanup() {
  end_x_session
  [ "$installed_by_us" -eq 1 ] && apt purge mirtel
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../checks.sh"

export LC_ALL=C.UTF-8 TZ=UTC DEBIAN_FRONTEND=noninteractive

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { echo "FAILED: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/mirtel_*.deb)
echo "package: $(basename "$deb"), Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
check "depends on the run-time plugins and fonts" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q 'qt6-qpa-plugins' && dpkg-deb -f '$deb' Depends | grep -q 'fonts-ipafont-gothic'"
lintian --tag-display-limit 0 --fail-on error "$deb" >"$work/lintian.log" 2>&1
status=$?
sed 's/^/  lintian: /' "$work/lintian.log" | grep -v 'root privileges'
check "lintian finds no error" test $status -eq 0
check "depends on the libraries dpkg-shlibdeps found" sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6'"

installed_by_us=1
apt install "$deb" || { echo "FAILED: apt-get install"; tail -20 "$work/apt.log"; exit 1; }
dpkg-query -L mirtel | sort >"$work/files"
check "installed" sh -c "dpkg-query -W mirtel >/dev/null"

start_x_session || exit 1
setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$work/bus" || { echo "FAILED: the private session bus did not start"; exit 1; }
home="$work/home"
mkdir -p "$home"
# The clock starts as a user starts it: from a clean environment.
env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 TZ=UTC \
  PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" SDL_AUDIODRIVER=dummy \
  setsid /usr/bin/mirtel >"$work/clock.log" 2>&1 &
clock=$!
pids+=($clock)
wid=""
find_window() { wid=$(xdotool search --onlyvisible --name '^時計$' 2>/dev/null | head -n1); [ -n "$wid" ]; }
if wait_for 10 find_window; then
  echo "ok: the installed clock shows its window"
  check "the window has an icon (_NET_WM_ICON)" sh -c "xprop -id $wid _NET_WM_ICON | grep -q 'Icon ('"
  check "the window belongs to the installed clock" \
    test "$(xprop -id "$wid" _NET_WM_PID | awk '{print $3}')" = "$clock"
  check "the window's class matches the desktop entry" \
    sh -c "xprop -id $wid WM_CLASS | grep -q '\"$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/io.github.mirtel.Mirtel.desktop)\"'"
  sleep 0.5
  # Quit through the menu, as a user does: "終了" is its last item.
  xdotool mousemove --window "$wid" 100 8 click 3
  sleep 0.3
  xdotool key Up Return
  check "quits through its menu" wait_for 5 sh -c "! kill -0 $clock"
else
  echo "FAILED: the installed clock shows no window"; cat "$work/clock.log"; failed=$((failed + 1))
fi
kill -- "-$clock" 2>/dev/null
check "the manual is where the help button looks" test -s /usr/share/mirtel/Razeror.html
check "the data folder is beside the executable's" \
  test "$(realpath /usr/bin/../share/mirtel)" = /usr/share/mirtel
check "the sounds are installed" test "$(ls /usr/share/mirtel/sounds/*.wav | wc -l)" -eq 4
check "the settings were saved in the user's config folder" test -s "$home/.config/mirtel/registry.reg"

apt purge mirtel && installed_by_us=0
check "purged" sh -c "! dpkg-query -W -f='\${Status}' mirtel 2>/dev/null | grep -q installed"
left=$(while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done <"$work/files")
check "none of the package's files is left" test -z "$left"
[ -z "$left" ] || echo "$left"
check "no folder of its own is left" sh -c "! test -e /usr/share/mirtel && ! test -e /usr/share/doc/mirtel"
check "dpkg forgot it" sh -c "! ls /var/lib/dpkg/info/mirtel.* 2>/dev/null | grep -q ."
check "nothing named after it under /usr, /etc or /var/lib" \
  sh -c "! find /usr /etc /var/lib -path '*mirtel*' -print -quit 2>/dev/null | grep -q ."
check "the user's settings are kept" test -s "$home/.config/mirtel/registry.reg"

exit $((failed > 0))
