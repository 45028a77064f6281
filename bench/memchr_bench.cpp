// The release program's own memchr (platform/linux/c_library.cpp, built
// here under another name) against the C library's, over what it scans: a
// record, and a 64 KiB read-ahead block of a long line whose end is at the
// block's end or absent.
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <iostream>
#include <vector>

extern "C" void* tested_memchr(const void* block, int value, std::size_t count);

namespace {

using Search = const void* (*)(const void*, int, std::size_t);

const void* with_own(const void* block, int value, std::size_t count) {
    return tested_memchr(block, value, count);
}

const void* with_c_library(const void* block, int value, std::size_t count) {
    return std::memchr(block, value, count);
}

// Blanks, the line feed last or nowhere; the start off a 16-byte boundary
// by one, as a record's second byte is.
void scan(benchmark::State& state, Search search, std::size_t size, bool ends) {
    std::vector<char> bytes(size + 1, ' ');
    if (ends) bytes[size] = '\n';
    const char* block = bytes.data() + 1;
    for (auto _ : state) {
        const void* found = search(block, '\n', size);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations()) * static_cast<long>(size));
}

} // namespace

int main(int argc, char** argv) {
    struct Set {
        const char* name;
        std::size_t size;
        bool ends;
    };
    const Set sets[] = {
        {"record", 131, true}, {"block", 65535, true}, {"no_line_end", 65535, false}};
    std::vector<quorlap::bench::Comparison> comparisons;
    for (const Set& set : sets) {
        benchmark::RegisterBenchmark((std::string(set.name) + "/own").c_str(), scan, with_own,
                                     set.size, set.ends);
        benchmark::RegisterBenchmark((std::string(set.name) + "/c_library").c_str(), scan,
                                     with_c_library, set.size, set.ends);
        comparisons.push_back({set.name, "own", "c_library"});
    }
    return quorlap::bench::run_with_ratios(argc, argv, comparisons, std::cout);
}
