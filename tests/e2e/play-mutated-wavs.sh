#!/usr/bin/env bash
# A few hundred WAV files with broken headers (scripts/make-mutated-wavs.py) played one after
# the other through a real player; a player that dies is started again from the file after
# the one it died on. Counts the files refused, played and crashed, and fails on any crash.
#   play-mutated-wavs.sh MAKER PLAY_EACH [RUNNER]   (RUNNER: wine, for the Windows player)
# The Linux player plays into SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
set -euo pipefail
maker=${1:?maker}
player=$(realpath "${2:?player}")
maker=$(realpath "$maker")
runner=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

python3 "$maker" "$work/wavs" >/dev/null
cd "$work/wavs"
mapfile -t left < list.txt
total=${#left[@]}
refused=0 played=0
crashed=()
start=$SECONDS
while [ ${#left[@]} -gt 0 ]; do
  status=0
  # shellcheck disable=SC2086
  timeout 120 $runner "$player" "${left[@]}" > "$work/raw" 2> "$work/err" || status=$?
  tr -d '\r' < "$work/raw" > "$work/out"
  said=$(grep -cE '^(refused|played) ' "$work/out" || true)
  refused=$((refused + $(grep -c '^refused ' "$work/out" || true)))
  played=$((played + $(grep -c '^played ' "$work/out" || true)))
  grep -E '^(refused|played) ' "$work/out" >> "$work/all" || true
  if grep -qx "done" "$work/out"; then
    break
  fi
  if [ "$said" -ge ${#left[@]} ]; then
    crashed+=("on its way out (status $status)")
    break
  fi
  # The player stopped before it said anything of this file.
  crashed+=("${left[$said]} (status $status$(sed -n 's/^fault /, fault /p' "$work/out" | head -n 1))")
  left=("${left[@]:$((said + 1))}")
done

# Each source's copies: how many were refused and played.
sed -E 's/^(refused|played) ([^-]*)-.*/\2 \1/' "$work/all" | sort | uniq -c |
  awk '{ n[$2] = n[$2] " " $3 " " $1 } END { for (s in n) print "  " s ":" n[s] }' | sort
echo "$total files in $((SECONDS - start)) s: $refused refused, $played played, ${#crashed[@]} crashed"
# Copies whose data size is one byte short are whole files still: a player that plays none of
# them plays nothing at all, and has shown nothing.
[ "$played" -gt 0 ] || { echo "no file played"; tail -n 20 "$work/err"; exit 1; }
if [ ${#crashed[@]} -gt 0 ]; then
  printf 'crashed: %s\n' "${crashed[@]}"
  tail -n 20 "$work/err"
  exit 1
fi
