// convert_single against the standard library's text-to-double conversions,
// narrowed to binary32, on the same texts.
#include "bench/ratio_report.h"
#include "decimal/decimal_reader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using quorlap::decimal::convert_single;
using quorlap::decimal::SingleOutcome;

// Numbers as they are typed at the prompts.
const std::vector<std::string> short_texts = {
    "5",  "10",  "12.5", "2.5e1", "20",  "30",    "0.1",  "78.54", "-3.5", "1500",
    ".5", "100", "7",    "0.001", "1e3", "250.0", "3.25", "42",    "9.81", "1.5E2",
};

// 20 to 30 significant digits: more than binary64 needs.
const std::vector<std::string> long_texts = {
    "3.14159265358979323846264338",  "12345678901234567890.5",
    "0.000123456789012345678901234", "78.5398178100585937500000",
    "1234567.890123456789012345e-3", "2.718281828459045235360287471",
    "99999999999999999999999",       "0.333333333333333333333333333",
    "1.41421356237309504880168872",  "602214076000000000000000000",
    "6.62607015000000000000000e-34", "0.000000000000000000000123456789012345678901",
};

// Both ends of the binary32 range and far below it (down to binary64
// subnormals), but nothing above it: every conversion must store a value.
const std::vector<std::string> extreme_texts = {
    "1e-40",         "3.4e38", "1e-300",   "1.17549435e-38", "1.4e-45",
    "3.40282346e38", "1e-45",  "2.5e-308", "1e-320",         "-1e-50",
    "9.99e37",       "1e+38",  "-3.4e38",  "7.0064923e-46",  "1e-100",
};

// Holds a borrowed pointer into a std::string, which must outlive it and stay unchanged. The
// characters end in a null because they come from c_str(); with_strtod depends on that, while the
// other two conversions go by length.
struct Text {
    const char* chars;
    int length;
};

std::vector<Text> texts_of(const std::vector<std::string>& strings) {
    std::vector<Text> texts;
    // Nothing is copied here: a short string may keep its characters inside the string object
    // itself, so the source strings must not be moved or edited while the result is in use.
    for (const std::string& s : strings) texts.push_back({s.c_str(), static_cast<int>(s.size())});
    return texts;
}

float with_convert_single(const Text& text) {
    // The outcome can be dropped because all_accept has already required a stored value for each
    // of these texts.
    return convert_single(text.chars, text.length).value;
}

float with_from_chars(const Text& text) {
    double value = 0;
    std::from_chars(text.chars, text.chars + text.length, value);
    // This rounds twice, from text to binary64 and then to binary32, so the last bit may differ
    // from a single direct rounding. A tiny value such as -1e-50 narrows to zero here. Only the
    // times are compared, not the values.
    return static_cast<float>(value);
}

float with_strtod(const Text& text) {
    // strtod is given no length and stops at the terminating null, so the text must have one.
    return static_cast<float>(std::strtod(text.chars, nullptr));
}

// Every text must be one that all three take whole; otherwise the
// comparison would set an error path against a conversion.
bool all_accept(const std::vector<std::string>& strings) {
    // A bad text clears the flag but does not end the loop, so one run names all the bad texts of
    // a set.
    bool ok = true;
    for (const std::string& s : strings) {
        const char* end = s.c_str() + s.size();
        const auto ours = convert_single(s.c_str(), static_cast<int>(s.size()));
        double value = 0;
        const auto theirs = std::from_chars(s.c_str(), end, value);
        char* strtod_end = nullptr;
        std::strtod(s.c_str(), &strtod_end);
        // Both tests are needed. A text like "12x" would convert without an error but stop at the
        // x, and a number out of range is read to its end but sets ec.
        const bool from_chars_ok = theirs.ptr == end && theirs.ec == std::errc{};
        if (ours.outcome != SingleOutcome::stored || !from_chars_ok || strtod_end != end) {
            std::fprintf(stderr, "text not accepted by all three: \"%s\"\n", s.c_str());
            ok = false;
        }
    }
    return ok;
}

// The conversion is a template argument, so each one gets its own copy of the same loop and can be
// inlined instead of called through a pointer.
template <float (*convert)(const Text&)>
void convert_each(benchmark::State& state, const std::vector<Text>* texts) {
    std::size_t next = 0;
    for (auto _ : state) {
        float value = convert((*texts)[next]);
        // Without this the compiler could drop a conversion whose result nobody reads.
        benchmark::DoNotOptimize(value);
        // The set sizes are not powers of two, so the index wraps by comparison: with 20 texts it
        // runs from 0 to 19 and returns to 0. One iteration is one conversion, and the set must
        // not be empty.
        if (++next == texts->size()) next = 0;
    }
}

void register_set(const char* set, const std::vector<Text>* texts) {
    // The names built here, such as "short/strtod", must match the set and function names that
    // main puts into its comparisons, or the ratio is left out.
    const std::string prefix = std::string(set) + "/";
    benchmark::RegisterBenchmark((prefix + "convert_single").c_str(),
                                 convert_each<with_convert_single>, texts);
    benchmark::RegisterBenchmark((prefix + "from_chars").c_str(), convert_each<with_from_chars>,
                                 texts);
    benchmark::RegisterBenchmark((prefix + "strtod").c_str(), convert_each<with_strtod>, texts);
}

} // namespace

int main(int argc, char** argv) {
    // Checked before anything is registered or timed. The first set with a bad text ends the
    // check, so later sets are not examined in that run.
    if (!all_accept(short_texts) || !all_accept(long_texts) || !all_accept(extreme_texts)) {
        return 1;
    }
    // The registered benchmarks keep the addresses of these vectors and use them only once
    // run_with_ratios starts, so the vectors must live until then.
    static const std::vector<Text> short_set = texts_of(short_texts);
    static const std::vector<Text> long_set = texts_of(long_texts);
    static const std::vector<Text> extreme_set = texts_of(extreme_texts);
    register_set("short", &short_set);
    register_set("long", &long_set);
    register_set("extreme", &extreme_set);

    std::vector<quorlap::bench::Comparison> comparisons;
    for (const char* set : {"short", "long", "extreme"}) {
        comparisons.push_back({set, "convert_single", "from_chars"});
        comparisons.push_back({set, "convert_single", "strtod"});
    }
    return quorlap::bench::run_with_ratios(argc, argv, comparisons, std::cout);
}
