#!/usr/bin/env bash
# Runs every benchmark and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build/bench/tick_bench
build/bench/store_bench
build/bench/sound_bench
build/bench/window_bench
