#!/bin/sh
# A run whose first line holds the radius and then 100 MB of blanks, which
# the read statement skips, against bench/read_loop.c reading the same file
# in 64 KiB and in 132-byte reads, and against quorlap built without the
# read-ahead of redirected input; from the file and through a pipe. Then the
# pause's line as long, after the five answers, against the 64 KiB loop. Extra
# arguments go to run_cost.py (for example --blanks 10000000, or --before
# OTHER/quorlap --before-direct OTHER/tests/redirected_input/quorlap_direct_reads
# for a build from before a change, run in the same alternation). On x86-64
# the instructions of a pipe record are counted natively. Only the programs
# measured are built.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
x86=""
case "$(uname -m)" in
x86_64 | amd64) x86=yes ;;
esac
cmake --build build/release --target quorlap quorlap_direct_reads bench_read_loop bench_peak_rss \
    ${x86:+bench_step_count}
bin=build/release
exec python3 bench/run_cost.py growth --quorlap "$bin/quorlap" --floor "$bin/bench/read_loop" \
    --peak-rss "$bin/bench/peak_rss" --direct "$bin/tests/redirected_input/quorlap_direct_reads" \
    ${x86:+--step-count "$bin/bench/step_count"} --runs 11 --warmup 1 "$@"
