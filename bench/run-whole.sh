#!/bin/sh
# One complete redirected run of the release quorlap against two floors that
# write the same transcript in one write: bench/floor.c, a static C program,
# and on x86-64 bench/bare_floor.c, the same without any C library; in an
# environment of 47 variables and in an empty one, which run_cost.py sets.
# Extra arguments go to run_cost.py (for example --runs 500, or --before
# OTHER/quorlap for a build from before a change, measured in the same
# runs). Only the programs measured are built, so unrelated targets cannot
# stop it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
bin=build/release
bare=""
case "$(uname -m)" in
x86_64 | amd64) bare=bench_bare_floor ;;
esac
cmake --build build/release --target quorlap bench_floor bench_peak_rss $bare
exec python3 bench/run_cost.py whole --quorlap "$bin/quorlap" --floor "$bin/bench/floor" \
    ${bare:+--bare-floor "$bin/bench/bare_floor"} --peak-rss "$bin/bench/peak_rss" "$@"
