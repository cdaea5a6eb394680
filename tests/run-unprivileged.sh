#!/usr/bin/env bash
# Runs a test binary without the rights of root. As root it runs as nobody (setpriv, from
# util-linux) and is given a folder only root may enter, as sudo leaves ~/.config behind;
# otherwise it runs as the user who started it. Usage: run-unprivileged.sh BINARY [ARGS]
set -euo pipefail
binary=${1:?test binary}
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The build and source folders may be ones that nobody cannot enter.
cp "$binary" "$work/"
cp -r "$(dirname "$0")/fixtures" "$work/fixtures"
mkdir -m 700 "$work/root-only" "$work/root-only/mirtel"
mkdir -m 700 "$work/tmp"
chown nobody:nogroup "$work/tmp"
MIRTEL_ROOT_ONLY="$work/root-only" MIRTEL_FIXTURES="$work/fixtures" TMPDIR="$work/tmp" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
  "$work/$(basename "$binary")" "$@"
