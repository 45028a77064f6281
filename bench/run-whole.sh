#!/bin/sh
# One complete redirected run of the release quorlap against bench/floor.c,
# which writes the same transcript in one write. Extra arguments go to
# run_cost.py (for example --runs 500). Only the programs measured are
# built, so unrelated targets cannot stop it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build build/release --target quorlap bench_floor bench_peak_rss
bin=build/release
exec python3 bench/run_cost.py whole --quorlap "$bin/quorlap" --floor "$bin/bench/floor" \
    --peak-rss "$bin/bench/peak_rss" "$@"
