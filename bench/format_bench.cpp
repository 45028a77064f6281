// format_single against the standard library's conversions of the same
// values to seven significant digits in exponent form.
#include "bench/ratio_report.h"
#include "decimal/value_format.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <vector>

namespace {

using quorlap::decimal::format_single;

// A power of two, so the index wraps with a mask; large enough that the
// branch predictor cannot learn the sequence.
constexpr std::size_t value_count = 4096;

// Every finite binary32 value is equally likely to be any bit pattern.
std::vector<float> random_bit_patterns() {
    std::mt19937 generator(12345);
    std::vector<float> values;
    while (values.size() < value_count) {
        const std::uint32_t bits = static_cast<std::uint32_t>(generator());
        if ((bits & 0x7F800000u) == 0x7F800000u) continue;
        values.push_back(std::bit_cast<float>(bits));
    }
    return values;
}

// Radii, heights, areas, volumes and weights: 0.001 to 1e6, spread evenly
// over the decades.
std::vector<float> usual_magnitudes() {
    std::mt19937 generator(54321);
    std::uniform_real_distribution<double> decade(-3.0, 6.0);
    std::vector<float> values;
    while (values.size() < value_count) {
        values.push_back(static_cast<float>(std::pow(10.0, decade(generator))));
    }
    return values;
}

int with_format_single(float value, char* out) {
    return format_single(value, out);
}

int with_to_chars(float value, char* out) {
    const auto result = std::to_chars(out, out + 32, value, std::chars_format::scientific, 6);
    return static_cast<int>(result.ptr - out);
}

int with_snprintf(float value, char* out) {
    return std::snprintf(out, 32, "%.6E", static_cast<double>(value));
}

template <int (*format)(float, char*)>
void format_each(benchmark::State& state, const std::vector<float>* values) {
    char out[32];
    std::size_t next = 0;
    for (auto _ : state) {
        const int length = format((*values)[next++ & (value_count - 1)], out);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(out[0]);
        benchmark::ClobberMemory();
    }
}

void register_set(const char* set, const std::vector<float>* values) {
    const std::string prefix = std::string(set) + "/";
    benchmark::RegisterBenchmark((prefix + "format_single").c_str(),
                                 format_each<with_format_single>, values);
    benchmark::RegisterBenchmark((prefix + "to_chars").c_str(), format_each<with_to_chars>, values);
    benchmark::RegisterBenchmark((prefix + "snprintf").c_str(), format_each<with_snprintf>, values);
}

} // namespace

int main(int argc, char** argv) {
    static const std::vector<float> random_values = random_bit_patterns();
    static const std::vector<float> usual_values = usual_magnitudes();
    register_set("random_bits", &random_values);
    register_set("usual", &usual_values);

    std::vector<quorlap::bench::Comparison> comparisons;
    for (const char* set : {"random_bits", "usual"}) {
        comparisons.push_back({set, "format_single", "to_chars"});
        comparisons.push_back({set, "format_single", "snprintf"});
    }
    return quorlap::bench::run_with_ratios(argc, argv, comparisons, std::cout);
}
