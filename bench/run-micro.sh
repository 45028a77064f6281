#!/bin/sh
# The Google Benchmark programs as docs/performance.md reports them:
# ten repetitions in random interleaving, medians compared. Extra arguments
# go to every program (for example --benchmark_filter=usual).
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build build/release --target format_bench convert_bench write_statement_bench \
    read_statement_bench memchr_bench
for program in format_bench convert_bench write_statement_bench read_statement_bench memchr_bench; do
    build/release/bench/$program --benchmark_min_time=0.1 --benchmark_repetitions=10 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "$@"
done
