// convert_single against other text-to-binary conversions on the same texts:
// the standard library's (binary64 narrowed to binary32, as the program's
// rule is, and binary32 straight), and, where the build found it, fast_float
// reading a float and reading a double that is then narrowed.
#include "bench/ratio_report.h"
#include "decimal/decimal_reader.h"

#include <benchmark/benchmark.h>
#if QUORLAP_BENCH_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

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

// The standard library's binary32 reading reports a value that underflows
// to zero as out of range; it has read the whole text all the same.
float with_from_chars_float(const Text& text) {
    float value = 0;
    std::from_chars(text.chars, text.chars + text.length, value);
    return value;
}

float with_strtod(const Text& text) {
    return static_cast<float>(std::strtod(text.chars, nullptr));
}

#if QUORLAP_BENCH_FAST_FLOAT
float with_fast_float_float(const Text& text) {
    float value = 0;
    fast_float::from_chars(text.chars, text.chars + text.length, value);
    return value;
}

float with_fast_float_double(const Text& text) {
    double value = 0;
    fast_float::from_chars(text.chars, text.chars + text.length, value);
    return static_cast<float>(value);
}
#endif

// Each conversion is called directly in its own loop, so that one that is
// inline in the caller (fast_float is all headers) stays so.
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

struct Contender {
    const char* name;
    void (*run)(benchmark::State&, const std::vector<Text>*);
};

// convert_single first: it is every comparison's subject.
const std::vector<Contender> contenders = {
    {"convert_single", convert_each<with_convert_single>},
    {"from_chars", convert_each<with_from_chars>},
    {"from_chars_float", convert_each<with_from_chars_float>},
    {"strtod", convert_each<with_strtod>},
#if QUORLAP_BENCH_FAST_FLOAT
    {"fast_float_float", convert_each<with_fast_float_float>},
    {"fast_float_double", convert_each<with_fast_float_double>},
#endif
};

// The end of the text each contender reads, or nullptr where it found no
// number.
const char* end_read_by(const char* name, const std::string& s) {
    const char* const first = s.c_str();
    const char* const last = first + s.size();
    const std::string contender = name;
    if (contender == "convert_single") {
        const auto ours = convert_single(first, static_cast<int>(s.size()));
        return ours.outcome == SingleOutcome::stored ? last : nullptr;
    }
    if (contender == "strtod") {
        char* end = nullptr;
        std::strtod(first, &end);
        return end;
    }
    double value = 0;
    float single = 0;
    std::from_chars_result result{};
    if (contender == "from_chars") result = std::from_chars(first, last, value);
    if (contender == "from_chars_float") {
        result = std::from_chars(first, last, single);
        if (result.ec == std::errc::result_out_of_range) result.ec = std::errc{};
    }
#if QUORLAP_BENCH_FAST_FLOAT
    if (contender == "fast_float_float") {
        const auto r = fast_float::from_chars(first, last, single);
        result = {r.ptr, r.ec};
    }
    if (contender == "fast_float_double") {
        const auto r = fast_float::from_chars(first, last, value);
        result = {r.ptr, r.ec};
    }
#endif
    return result.ec == std::errc{} ? result.ptr : nullptr;
}

// Every text must be one that every contender takes whole; otherwise the
// comparison would set an error path against a conversion.
bool all_accept(const std::vector<std::string>& strings) {
    bool ok = true;
    for (const std::string& s : strings) {
        for (const Contender& c : contenders) {
            if (end_read_by(c.name, s) != s.c_str() + s.size()) {
                std::fprintf(stderr, "%s does not read all of \"%s\"\n", c.name, s.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

void register_set(const char* set, const std::vector<Text>* texts) {
    const std::string prefix = std::string(set) + "/";
    for (const Contender& c : contenders)
        benchmark::RegisterBenchmark((prefix + c.name).c_str(), c.run, texts);
}

} // namespace

int main(int argc, char** argv) {
    if (!all_accept(short_texts) || !all_accept(long_texts) || !all_accept(extreme_texts)) {
        return 1;
    }
    static const std::vector<Text> short_set = texts_of(short_texts);
    static const std::vector<Text> long_set = texts_of(long_texts);
    static const std::vector<Text> extreme_set = texts_of(extreme_texts);
    register_set("short", &short_set);
    register_set("long", &long_set);
    register_set("extreme", &extreme_set);

    std::vector<quorlap::bench::Comparison> comparisons;
    for (const char* set : {"short", "long", "extreme"})
        for (std::size_t i = 1; i < contenders.size(); ++i)
            comparisons.push_back({set, contenders[0].name, contenders[i].name});
    return quorlap::bench::run_with_ratios(argc, argv, comparisons, std::cout);
}
