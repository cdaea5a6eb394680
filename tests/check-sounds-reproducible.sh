#!/usr/bin/env bash
# The committed sounds are what the generator makes: run it again and compare byte for byte.
# Usage: check-sounds-reproducible.sh GENERATOR SOUNDS_FOLDER
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$1" "$work"
diff -r "$work" "$2"
echo "the generator reproduces every committed sound"
