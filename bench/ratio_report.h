// Runs the registered benchmarks and ends with how many times faster each
// subject is than its baselines, all measured in the same process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorlap::bench {

// Benchmarks are named "<set>/<function>". A comparison sets the subject
// against one baseline of the same set.
struct Comparison {
    std::string set;
    std::string subject;
    std::string baseline;
};

// Benchmark flags apply (--benchmark_filter, --benchmark_repetitions, ...).
// With repetitions the medians are compared. Reports and ratios go to out.
// Returns 1 for unknown arguments, else 0.
int run_with_ratios(int argc, char** argv, const std::vector<Comparison>& comparisons,
                    std::ostream& out);

} // namespace quorlap::bench
