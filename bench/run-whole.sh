#!/bin/sh
# One complete redirected run of the release quorlap against floors that
# write the same transcript: bench/floor.c, a static C program, in one
# write, and on x86-64 bench/bare_floor.c, the same without any C library,
# and bench/syscall_floor.c, which makes quorlap's own system calls and
# writes; in an environment of 47 variables and in an empty one, which
# run_cost.py sets. On x86-64 instructions are counted natively by
# bench/step_count.c.
# Extra arguments go to run_cost.py (for example --runs 500, or --before
# OTHER/quorlap for a build from before a change, measured in the same
# runs). Only the programs measured are built, so unrelated targets cannot
# stop it.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
bin=build/release
x86=""
case "$(uname -m)" in
x86_64 | amd64) x86=yes ;;
esac
cmake --build build/release --target quorlap bench_floor bench_peak_rss \
    ${x86:+bench_bare_floor bench_syscall_floor bench_step_count}
exec python3 bench/run_cost.py whole --quorlap "$bin/quorlap" --floor "$bin/bench/floor" \
    ${x86:+--bare-floor "$bin/bench/bare_floor" --syscall-floor "$bin/bench/syscall_floor"} \
    ${x86:+--step-count "$bin/bench/step_count"} --peak-rss "$bin/bench/peak_rss" "$@"
