#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/NAME.list), asking apt only
# when something is missing, so that a second run costs nothing.
#   install-deps.sh build test       install what building and testing need
#   install-deps.sh --list build     print the packages of a list, one a line
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

list_only=0
if [ "${1:-}" = "--list" ]; then list_only=1; shift; fi
if [ $# -eq 0 ]; then
  echo "usage: install-deps.sh [--list] LIST..." >&2
  exit 2
fi

packages=()
for name in "$@"; do
  file="$here/packages/$name.list"
  if [ ! -f "$file" ]; then
    echo "install-deps.sh: no package list '$name'" >&2
    exit 2
  fi
  while read -r p _; do
    case "$p" in ''|'#'*) continue ;; esac
    packages+=("$p")
  done < "$file"
done

if [ "$list_only" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
$sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
