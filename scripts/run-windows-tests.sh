#!/usr/bin/env bash
# Runs the Windows test programs of build-windows/ under Wine, in a fresh Wine prefix on a
# private X server, with CTest (label `windows`).
#   run-windows-tests.sh [CTEST-ARGS...]
# Besides the Windows list it uses the test list's xvfb, pulseaudio, openbox, xdotool and x11-utils.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${MIRTEL_UNDER_XVFB:-}" ]; then
  MIRTEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No prompt to fetch Mono or Gecko: the tests use neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# Wine writes its registry when its server ends; the server must end before the X server does.
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$scratch"' EXIT

# A private sound server with a null sink gives Wine a wave output.
export PULSE_SERVER="unix:$scratch/pulse.sock"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
  -L "module-null-sink sink_name=mirtel_wine" \
  -L "module-native-protocol-unix socket=$scratch/pulse.sock auth-anonymous=1" \
  --log-target=file:"$scratch/pulse.log" &
pulse=$!
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; kill $pulse 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do
  [ -S "$scratch/pulse.sock" ] && break
  kill -0 "$pulse" 2>/dev/null || { cat "$scratch/pulse.log"; echo "the sound server did not start"; exit 1; }
  sleep 0.1
done

start=$SECONDS
wineboot --init >/dev/null 2>&1
wineserver -w
echo "Wine prefix made in $((SECONDS - start)) s: $WINEPREFIX"

# Japanese Windows' faces, drawn with the IPA fonts.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  printf '"%s"="%s"\r\n' \
    'MS UI Gothic' 'IPAPGothic' \
    'ＭＳ Ｐゴシック' 'IPAPGothic' \
    'ＭＳ ゴシック' 'IPAGothic' \
    'MS PGothic' 'IPAPGothic' \
    'MS Gothic' 'IPAGothic' \
    'ＭＳ Ｐ明朝' 'IPAPMincho' \
    'ＭＳ 明朝' 'IPAMincho' \
    'MS PMincho' 'IPAPMincho' \
    'MS Mincho' 'IPAMincho' \
    'MS Shell Dlg' 'IPAPGothic' \
    'MS Shell Dlg 2' 'IPAPGothic'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$scratch/fonts.reg"
wine regedit /S "$(winepath -w "$scratch/fonts.reg")" >/dev/null 2>&1
wineserver -w

cd "$root"
ctest --preset windows "$@"
