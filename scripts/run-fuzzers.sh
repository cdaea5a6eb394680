#!/usr/bin/env bash
# Runs each fuzz target for a while (FUZZ_SECONDS, default 120) from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/reg"
cp tests/fixtures/*.reg "$work/reg/"
build-fuzz/fuzz/reg_file_fuzz -max_len=4096 -rss_limit_mb=512 -max_total_time="$seconds" "$work/reg"

if [ -x build-fuzz/fuzz/wav_load_fuzz ]; then
  mkdir -p "$work/wav"
  bash scripts/make-test-wavs.sh "$work/wav" >/dev/null
  # The loader hands SDL the data size the file holds, so no single block may pass the limit
  # either, whatever a header declares.
  build-fuzz/fuzz/wav_load_fuzz -max_len=65536 -rss_limit_mb=1024 -max_total_time="$seconds" "$work/wav"
fi

if [ -x build-fuzz/fuzz/wav_waveout_fuzz ]; then
  mkdir -p "$work/waveout"
  bash scripts/make-test-wavs.sh "$work/waveout-seeds" >/dev/null
  find "$work/waveout-seeds" -maxdepth 1 -type f -size -65k -exec cp {} "$work/waveout/" \;
  build-fuzz/fuzz/wav_waveout_fuzz -max_len=65536 -rss_limit_mb=1024 -max_total_time="$seconds" "$work/waveout"
fi
