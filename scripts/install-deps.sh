#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the clock need.
# Asks apt only when something is missing, so a second run costs nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libxcb1-dev
  libsdl2-dev
  # packaging: icons, the .deb and its checks
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian man-db python3
  # run
  fonts-ipafont-gothic fonts-ipafont-mincho
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox x11-utils xdotool x11-apps
  sox alsa-utils faketime tzdata
  dbus dbus-daemon dbus-bin python3-dbusmock at-spi2-core python3-pyatspi
  # the end-to-end test under KDE's and GNOME's window managers
  kwin-x11 kwin-style-breeze mutter
  pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
