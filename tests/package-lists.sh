#!/usr/bin/env bash
# The packages `make run` installs are only what building and running need: none of the lists
# for tests, packaging or fuzzing, no package on two lists, and every package says why it is there.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/checks.sh"

script="$root/scripts/install-deps.sh"
run_list="$(bash "$script" --list build)"
check "the build list is not empty" test -n "$run_list"

others="$(bash "$script" --list test package fuzz)"
overlap="$(comm -12 <(sort -u <<<"$run_list") <(sort -u <<<"$others"))"
check "make run installs none of the test, package or fuzz packages (${overlap//$'\n'/ })" test -z "$overlap"

for p in googletest libgtest-dev xvfb openbox kwin-x11 mutter pulseaudio lintian python3-dbusmock clang faketime; do
  check "make run does not install $p" bash -c '! grep -qx "$1" <<<"$2"' _ "$p" "$run_list"
done

all="$(for f in "$root"/scripts/packages/*.list; do bash "$script" --list "$(basename "$f" .list)"; done)"
twice="$(sort <<<"$all" | uniq -d)"
check "no package is on two lists (${twice//$'\n'/ })" test -z "$twice"

unexplained="$(grep -hvE '^[[:space:]]*(#|$)' "$root"/scripts/packages/*.list | grep -v '#' || true)"
check "every package says why it is there ($unexplained)" test -z "$unexplained"

check "make run asks for the build list alone" \
  bash -c 'make -n -C "$1" deps-run | grep -qE "install-deps.sh build$"' _ "$root"
check "an unknown list is refused" bash -c '! bash "$1" --list nosuch 2>/dev/null' _ "$script"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
